// The vocabulary button of the tool row, with the number of collected words
// in its tooltip, and the tools it shows: the review panel, the CSV export
// to the desktop and Big Bang.

import { ActionIcon, Group, Tooltip } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import MdAutoAwesome from 'md-icon:MdAutoAwesome';
import MdCollectionsBookmark from 'md-icon:MdCollectionsBookmark';
import MdOutlineFileDownload from 'md-icon:MdOutlineFileDownload';
import MdOutlineGrade from 'md-icon:MdOutlineGrade';
import { loadDatabase } from '../translator/browserDatabase';
import type { TranslatorSession } from '../translator/translatorSession';
import type { VocabularyCollection, VocabularySnapshot } from './vocabularyCollection';

async function exportAll(): Promise<void> {
  try {
    const db = await loadDatabase();
    await db.exportCollection(`${db.collectionFilePrefix}${Date.now()}`, await db.vocabularyService.listItems());
  } catch (e) {
    console.error('exporting the collection failed:', e);
  }
}

interface ToolProps {
  label: string;
  testId: string;
  onClick: () => void;
  children: ReactNode;
  total?: number;
}

function Tool({ label, testId, onClick, children, total }: ToolProps) {
  return (
    <Tooltip label={label}>
      <ActionIcon variant="subtle" color="gray" size="sm" aria-label={label} data-testid={testId} data-collect-total={total} onClick={onClick}>
        {children}
      </ActionIcon>
    </Tooltip>
  );
}

interface VocabularyToolsProps {
  session: TranslatorSession;
  open: boolean;
  collection: VocabularyCollection;
  vocabulary: VocabularySnapshot;
}

export function VocabularyTools({ session, open, collection, vocabulary }: VocabularyToolsProps) {
  const { t } = useTranslation();
  return (
    <Group gap={2} wrap="nowrap" data-testid="vocabulary-tools">
      <Tool
        label={t('words are collected', { collectTotal: vocabulary.collectTotal })}
        testId="vocabulary-tools-button"
        total={vocabulary.collectTotal}
        onClick={() => session.toggleVocabularyTools()}
      >
        <MdCollectionsBookmark />
      </Tool>
      {open && (
        <>
          <Tool label={t('Collection Review')} testId="vocabulary-review" onClick={() => collection.openPanel('vocabulary')}>
            <MdOutlineGrade />
          </Tool>
          <Tool label={t('Export your collection as a csv file')} testId="vocabulary-export" onClick={() => void exportAll()}>
            <MdOutlineFileDownload />
          </Tool>
          <Tool label={t('Big Bang')} testId="vocabulary-big-bang" onClick={() => collection.openPanel('article')}>
            <MdAutoAwesome />
          </Tool>
        </>
      )}
    </Group>
  );
}
