# The table of words (assets/text/words.tsv) becomes a header of constant data at configure time,
# read by the game (app/words) and by the picture generator alike: a key the table lacks does not
# compile, and a row with an empty cell stops the configure.
set(KELVARA_WORDS_TABLE ${PROJECT_SOURCE_DIR}/assets/text/words.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELVARA_WORDS_TABLE})

# CMake's list separators in the table are hidden while its lines are split, "\n" in a cell while
# backslashes are escaped.
string(ASCII 1 _words_semi)
string(ASCII 2 _words_open)
string(ASCII 3 _words_close)
string(ASCII 4 _words_newline)

# A cell as a C++ string literal ("\n" in a cell is a line break).
function(_words_literal cell out)
  string(REPLACE "\\n" "${_words_newline}" cell "${cell}")
  string(REPLACE "\\" "\\\\" cell "${cell}")
  string(REPLACE "${_words_newline}" "\\n" cell "${cell}")
  string(REPLACE "\"" "\\\"" cell "${cell}")
  string(REPLACE "${_words_semi}" ";" cell "${cell}")
  string(REPLACE "${_words_open}" "[" cell "${cell}")
  string(REPLACE "${_words_close}" "]" cell "${cell}")
  set(${out} "\"${cell}\"" PARENT_SCOPE)
endfunction()

file(READ ${KELVARA_WORDS_TABLE} _words_text)
string(REPLACE ";" "${_words_semi}" _words_text "${_words_text}")
string(REPLACE "[" "${_words_open}" _words_text "${_words_text}")
string(REPLACE "]" "${_words_close}" _words_text "${_words_text}")
string(REPLACE "\n" ";" _words_lines "${_words_text}")

set(_words_languages "")
set(_words_rows "")
set(_words_lineno 0)
foreach(line IN LISTS _words_lines)
  math(EXPR _words_lineno "${_words_lineno} + 1")
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" cols "${line}")
  list(LENGTH cols n)
  list(POP_FRONT cols key)
  if(_words_languages STREQUAL "")
    if(NOT key STREQUAL "key")
      message(FATAL_ERROR "words.tsv:${_words_lineno}: the first row must be \"key\" and the languages")
    endif()
    set(_words_languages "${cols}")
    list(LENGTH _words_languages _words_count)
    math(EXPR _words_columns "${_words_count} + 1")
    continue()
  endif()
  if(NOT n EQUAL _words_columns)
    message(FATAL_ERROR "words.tsv:${_words_lineno}: ${key} has ${n} columns, not ${_words_columns}")
  endif()
  set(cells "")
  foreach(cell IN LISTS cols)
    if(cell STREQUAL "")
      message(FATAL_ERROR "words.tsv:${_words_lineno}: ${key} has an empty cell")
    endif()
    _words_literal("${cell}" lit)
    list(APPEND cells "${lit}")
  endforeach()
  list(JOIN cells ", " cells)
  if(key MATCHES "^@")
    string(SUBSTRING "${key}" 1 -1 fact)
    set(_words_fact_${fact} "${cells}")
  else()
    string(APPEND _words_rows "    {\"${key}\", {${cells}}},\n")
  endif()
endforeach()
foreach(fact code pictures voices settings exit_ad button promo site_header site_path)
  if(NOT DEFINED _words_fact_${fact})
    message(FATAL_ERROR "words.tsv: no @${fact} row")
  endif()
endforeach()
list(JOIN _words_languages ", " _words_enum)

set(_words_header ${CMAKE_BINARY_DIR}/generated/words/words/WordsTable.h)
file(WRITE ${_words_header}.new
"#pragma once
// Made by the build from assets/text/words.tsv: edit the table, not this file.

#include <string_view>

// The languages of the table, numbered as the record \"LANGUAGE\" stores them.
enum class Language : int { ${_words_enum} };

namespace words {

inline constexpr int kLanguageCount = ${_words_count};

// What each language is; \"-\" means nothing to add.
inline constexpr std::string_view kCode[kLanguageCount] = {${_words_fact_code}};
inline constexpr std::string_view kPictures[kLanguageCount] = {${_words_fact_pictures}};
inline constexpr std::string_view kVoices[kLanguageCount] = {${_words_fact_voices}};
inline constexpr std::string_view kSettings[kLanguageCount] = {${_words_fact_settings}};
inline constexpr std::string_view kExitAd[kLanguageCount] = {${_words_fact_exit_ad}};
inline constexpr std::string_view kButton[kLanguageCount] = {${_words_fact_button}};
inline constexpr std::string_view kPromo[kLanguageCount] = {${_words_fact_promo}};
inline constexpr std::string_view kSiteHeader[kLanguageCount] = {${_words_fact_site_header}};
inline constexpr std::string_view kSitePath[kLanguageCount] = {${_words_fact_site_path}};

struct Row {
    std::string_view key;
    std::string_view text[kLanguageCount];
};

inline constexpr Row kRows[] = {
${_words_rows}};

inline constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

// The row of a key, at compile time: an unknown key is a compile error.
consteval int indexOf(std::string_view key) {
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].key == key) return i;
    throw \"no such word in words.tsv\";
}

// A key of the table, checked when the program is compiled: word(\"menu.cards\").
struct Key {
    int index;
    consteval Key(const char* key) : index(indexOf(key)) {}  // NOLINT: a literal stands for its key
};

}  // namespace words
")
configure_file(${_words_header}.new ${_words_header} COPYONLY)

add_library(kelvara_words INTERFACE)
add_library(kelvara::words ALIAS kelvara_words)
target_include_directories(kelvara_words INTERFACE ${CMAKE_BINARY_DIR}/generated/words)
