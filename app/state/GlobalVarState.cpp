/*
 * Defines the shared screen, language and result values; getLanguage refreshes the language from
 * the current child's record.
 */
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/words/Words.h"

eng::Size GlobalVar::winSize;
eng::Size GlobalVar::relativeSize;
Language GlobalVar::language = Language::Indonesian;
int GlobalVar::resultsGame = 0;
int GlobalVar::resultsType = 0;

Language GlobalVar::getLanguage() {
    language = Words::of(CustomVar::getLanguage());
    return language;
}
