// The promotions feed's records: two lists of notices, one shown with the
// OpenAI API-key field of the settings form, one under the form's header.

export interface PromotionContent {
  format: string; // "text", "html" or "markdown"; any other shows nothing
  content: Record<string, string>; // interface-language code to text
  fallback_language: string;
}

export interface Promotion {
  id: string;
  started_at?: string;
  ended_at?: string;
  promotion: PromotionContent;
  disclaimer?: PromotionContent;
  configuration_doc_link?: string;
  can_never_display?: boolean;
}

export interface PromotionFeed {
  openai_api_key?: Promotion[];
  settings_header?: Promotion[];
}

// The text for the interface language, else the fallback language's.
export function contentText(content: PromotionContent | undefined, language: string): string {
  if (!content?.content) return '';
  return content.content[language] ?? content.content[content.fallback_language] ?? '';
}
