/*
 * Defines the shared static values; getLanguage refreshes the language copy from the saved record
 * on each call.
 */
#include "app/CustomVar.h"
#include "app/GlobalVar.h"

eng::Size GlobalVar::winSize;
eng::Size GlobalVar::relativeSize;
int GlobalVar::language = 0;
int GlobalVar::resultsGame = 0;
int GlobalVar::resultsType = 0;

int GlobalVar::getLanguage() {
    language = CustomVar::getLanguage();
    return language;
}
