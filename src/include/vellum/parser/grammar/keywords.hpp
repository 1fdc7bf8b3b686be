#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The keyword table of the grammar: every keyword with its token code and the
// category that decides where the grammar accepts it as a name. Constant data,
// read concurrently without locks.
namespace vellum_grammar {

enum PNKeywordCategory : int16_t {
	PN_KEYWORD_UNRESERVED = 0,
	PN_KEYWORD_COL_NAME = 1,
	PN_KEYWORD_TYPE_FUNC = 2,
	PN_KEYWORD_RESERVED = 3,
	//! The answer for a word that is no keyword.
	PN_KEYWORD_NONE = 4
};

struct PNScanKeyword {
	//! The keyword in lower case.
	const char *name;
	int16_t token;
	int16_t category;
};

//! The rows, sorted bytewise by name; row i has the token code 278 + i.
extern const PNScanKeyword ScanKeywords[];
extern const int NumScanKeywords;

//! The row of the word (ASCII letters compared without case), or null.
const PNScanKeyword *ScanKeywordLookup(const char *text, const PNScanKeyword *keywords, int num_keywords);

struct PNKeyword {
	std::string text;
	PNKeywordCategory category;
};

//! The category of the word, PN_KEYWORD_NONE when it is no keyword.
PNKeywordCategory is_keyword(const char *text);
//! Every row of the table in table order.
std::vector<PNKeyword> keyword_list();

} // namespace vellum_grammar
