# Assembles the grammar file and the keyword rows from their sources, so that
# the keyword list exists once. Run with cmake -P and:
#   KEYWORDS     the keyword list (word and category per line)
#   HEADER       the grammar's declarations and top rules
#   RULES        the rule files, joined in this order (separated by |)
#   OUTPUT_Y     the grammar file for bison
#   OUTPUT_ROWS  the keyword table rows for keyword_table.cpp
#
# Placeholders in the grammar:
#   @KEYWORD_TOKENS@               one %token line per keyword, code 278 + index
#   @KEYWORDS(CATEGORY,EXCEPT...)@ the alternatives of the keywords of a category,
#                                  without the ones listed after it

file(STRINGS "${KEYWORDS}" keyword_lines)
set(words "")
set(categories "")
foreach(line IN LISTS keyword_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z_]+) (UNRESERVED|COL_NAME|TYPE_FUNC|RESERVED)$")
    message(FATAL_ERROR "bad keyword line: ${line}")
  endif()
  list(APPEND words "${CMAKE_MATCH_1}")
  list(APPEND categories "${CMAKE_MATCH_2}")
endforeach()

set(category_number_UNRESERVED 0)
set(category_number_COL_NAME 1)
set(category_number_TYPE_FUNC 2)
set(category_number_RESERVED 3)

set(token_lines "")
set(row_lines "")
list(LENGTH words keyword_count)
math(EXPR last "${keyword_count} - 1")
set(previous "")
foreach(index RANGE ${last})
  list(GET words ${index} word)
  list(GET categories ${index} category)
  if(NOT previous STREQUAL "" AND NOT previous STRLESS word)
    message(FATAL_ERROR "keywords are not sorted at ${word}")
  endif()
  set(previous "${word}")
  string(TOUPPER "${word}" symbol)
  math(EXPR code "278 + ${index}")
  string(APPEND token_lines "%token <keyword> ${symbol} ${code}\n")
  string(APPEND row_lines "    {\"${word}\", ${code}, ${category_number_${category}}},\n")
endforeach()

# Each rule file holds its own declarations, a line "%%", then its rules; the
# declarations go where the header says @RULE_DECLARATIONS@, the rules after the
# header's own.
set(grammar "")
file(READ "${HEADER}" grammar)
set(declarations "")
set(all_rules "")
string(REPLACE "|" ";" RULES "${RULES}")
foreach(rule_file IN LISTS RULES)
  file(READ "${rule_file}" content)
  string(FIND "${content}" "\n%%\n" split)
  if(split EQUAL -1)
    message(FATAL_ERROR "${rule_file} has no %% line between declarations and rules")
  endif()
  string(SUBSTRING "${content}" 0 ${split} file_declarations)
  math(EXPR rules_start "${split} + 4")
  string(SUBSTRING "${content}" ${rules_start} -1 file_rules)
  string(APPEND declarations "${file_declarations}\n")
  string(APPEND all_rules "\n${file_rules}")
endforeach()
string(REPLACE "@RULE_DECLARATIONS@" "${declarations}" grammar "${grammar}")
string(APPEND grammar "${all_rules}")

string(REPLACE "@KEYWORD_TOKENS@" "${token_lines}" grammar "${grammar}")

string(REGEX MATCHALL "@KEYWORDS\\([A-Z_,]+\\)@" placeholders "${grammar}")
list(REMOVE_DUPLICATES placeholders)
foreach(placeholder IN LISTS placeholders)
  string(REGEX REPLACE "^@KEYWORDS\\(([A-Z_,]+)\\)@$" "\\1" arguments "${placeholder}")
  string(REPLACE "," ";" arguments_list "${arguments}")
  list(POP_FRONT arguments_list wanted_category)
  set(alternatives "")
  foreach(index RANGE ${last})
    list(GET categories ${index} category)
    if(NOT category STREQUAL wanted_category)
      continue()
    endif()
    list(GET words ${index} word)
    string(TOUPPER "${word}" symbol)
    list(FIND arguments_list "${symbol}" excluded)
    if(excluded GREATER -1)
      continue()
    endif()
    if(alternatives STREQUAL "")
      string(APPEND alternatives "${symbol}")
    else()
      string(APPEND alternatives "\n\t| ${symbol}")
    endif()
  endforeach()
  string(REPLACE "${placeholder}" "${alternatives}" grammar "${grammar}")
endforeach()

file(WRITE "${OUTPUT_Y}" "${grammar}")
file(WRITE "${OUTPUT_ROWS}" "${row_lines}")
