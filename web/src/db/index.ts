export { actionService, type ActionService } from './actionService';
export { database, type HistoryRecord, type VocabularyRecord } from './database';
export { collectionFilePrefix, exportCollection } from './exportCollection';
export { historyService, type HistoryListOptions, type HistoryService } from './historyService';
export { useActions, useHistory } from './liveViews';
export { vocabularyService, type VocabularyService } from './vocabularyService';
