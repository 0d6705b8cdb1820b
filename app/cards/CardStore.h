#pragma once
// Where the family's greeting cards go and what they are called. A card is named after its
// greeting and the day it was made ("Eid-Mubarak-2027-01-03.png", then "...-2.png" the same day),
// claimed in a folder so that no earlier card is ever replaced. The folder is the pictures folder's
// Kelvara by default; a school's set-up (the options file) or the parents' page chooses another.
// The count of cards lives in the records only, so every screen reads the same number.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace card_store {

// "Eid-Mubarak-2027-01-03": the greeting's letters and digits, each word capitalised and joined by
// dashes (at most 40 characters, "Kartu" when nothing is left), then the day.
std::string stem(std::string_view greeting, const std::tm& day);
// The n-th name of a stem: "<stem>.png", then "<stem>-<n>.png".
std::string fileName(const std::string& stem, int n);
// Claims the first free name of the greeting's stem for today in `folder` (an empty file made with
// O_EXCL, which the picture then replaces); "" when the folder refuses.
std::string claimName(const std::string& folder, std::string_view greeting);

// The card counter of the current child, from the records: taken and advanced for each card.
int takeNumber();

// The folder a school's set-up names (options file or --card-folder); "" for none.
void setSetUpFolder(const std::string& folder);
// The folders the parents' page offers, the first the default: the set-up's if any, then Kelvara
// in the pictures, documents and desktop folders.
std::vector<std::string> folders();
// The folder cards are copied to now.
std::string folder();
// The parents' page's next choice (in the records, for the whole family); returns the new folder.
std::string chooseNextFolder();
// The folder as a parent reads it: under the home folder written "~/...", a long one cut to its
// last folders after "...".
std::string shown(const std::string& folder);

// The name the last card was copied under (the copy may have added a number); set by the host.
void setLastSaved(const std::string& name);
const std::string& lastSaved();

}  // namespace card_store
