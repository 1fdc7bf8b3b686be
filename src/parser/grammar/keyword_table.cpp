#include "vellum/parser/grammar/keywords.hpp"

#include <cstring>

namespace vellum_grammar {

// Generated from keywords.list at build time: one {name, token, category} row
// per keyword, in list order.
const PNScanKeyword ScanKeywords[] = {
#include "keyword_rows.inc"
};

const int NumScanKeywords = static_cast<int>(sizeof(ScanKeywords) / sizeof(ScanKeywords[0]));

const PNScanKeyword *ScanKeywordLookup(const char *text, const PNScanKeyword *keywords, int num_keywords) {
	// no keyword is longer than this: a longer word is no keyword, whatever the table
	constexpr size_t MAX_KEYWORD_LENGTH = 32;
	char word[MAX_KEYWORD_LENGTH + 1];
	size_t length = 0;
	for (; text[length]; length++) {
		if (length == MAX_KEYWORD_LENGTH) {
			return nullptr;
		}
		// fold ASCII letters only: keywords are plain ASCII, other bytes never match
		char c = text[length];
		word[length] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
	}
	word[length] = '\0';
	int low = 0;
	int high = num_keywords - 1;
	while (low <= high) {
		int middle = low + (high - low) / 2;
		int difference = strcmp(keywords[middle].name, word);
		if (difference == 0) {
			return &keywords[middle];
		}
		if (difference < 0) {
			low = middle + 1;
		} else {
			high = middle - 1;
		}
	}
	return nullptr;
}

PNKeywordCategory is_keyword(const char *text) {
	auto keyword = ScanKeywordLookup(text, ScanKeywords, NumScanKeywords);
	if (!keyword) {
		return PN_KEYWORD_NONE;
	}
	return static_cast<PNKeywordCategory>(keyword->category);
}

std::vector<PNKeyword> keyword_list() {
	std::vector<PNKeyword> result;
	result.reserve(static_cast<size_t>(NumScanKeywords));
	for (int i = 0; i < NumScanKeywords; i++) {
		result.push_back(PNKeyword{ScanKeywords[i].name, static_cast<PNKeywordCategory>(ScanKeywords[i].category)});
	}
	return result;
}

} // namespace vellum_grammar
