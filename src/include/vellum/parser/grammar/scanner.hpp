#pragma once

#include "vellum/parser/grammar/keywords.hpp"
#include "vellum/parser/grammar/parse_node.hpp"

#include <cstdint>

// The SQL lexer: turns the text of one or more statements into the tokens of
// the grammar. One scanner serves one parse on one thread; all its memory
// comes from the thread's parse arena.
namespace vellum_grammar {

struct PNAlias;
struct PNIntoClause;
struct PNRangeVar;
struct PNSampleAmount;
struct PNSampleSpec;
struct PNSortBy;
struct PNTypeName;
struct PNWindowDef;
struct PNWithClause;

//! The semantic value of a token or a grammar symbol: one 8-byte cell.
union core_YYSTYPE {
	int ival;
	bool boolean;
	char *str;
	const char *keyword;
	PNNode *node;
	PNList *list;
	PNValue *value;
	PNAlias *alias;
	PNIntoClause *into;
	PNRangeVar *range;
	PNSampleAmount *sample_amount;
	PNSampleSpec *sample_spec;
	PNSortBy *sortby;
	PNTypeName *type_name;
	PNWindowDef *window;
	PNWithClause *with;
};

typedef void *core_yyscan_t;

//! The state of one scanner, owned by its caller.
struct core_yy_extra_type {
	//! A private copy of the input followed by two zero bytes.
	char *scan_text;
	int scan_length;
	const PNScanKeyword *keywords;
	int keyword_count;
	//! The bytes of the literal being collected; grows by doubling from 1024.
	char *literal_buffer;
	int literal_length;
	int literal_capacity;
	//! Nesting depth of block comments beyond the outermost.
	int comment_depth;
	//! The opening delimiter of the dollar-quoted string being read.
	char *dollar_delimiter;
	//! The first half of a UTF-16 surrogate pair seen in an escape string.
	int32_t high_surrogate;
	//! An escape in an escape string produced a zero byte or a byte >= 0x80.
	bool escape_made_non_ascii;
	//! Where the current Unicode-escape literal starts (the U of U&).
	int unicode_literal_start;
	//! The escape character of the current Unicode-escape literal.
	char unicode_escape;
};

//! Creates a scanner over a copy of text (up to its first zero byte).
core_yyscan_t scanner_init(const char *text, core_yy_extra_type *extra, const PNScanKeyword *keywords,
                           int keyword_count);
//! Ends the use of a scanner.
void scanner_finish(core_yyscan_t scanner);
//! The next token code (0 at the end); stores its value and byte offset.
//! Raises the parse error of a lexical error.
int core_yylex(core_YYSTYPE *value, int *location, core_yyscan_t scanner);
//! Raises a parse error: the message, the text near the last stored location
//! (or "at end of input"), and that location's character position.
[[noreturn]] void scanner_yyerror(const char *message, core_yyscan_t scanner);
//! The 1-based character position of a byte offset (0 for a negative one),
//! recorded as the position of the error being built.
int scanner_errposition(int location, core_yyscan_t scanner);
//! The scanner's state.
core_yy_extra_type *scanner_extra(core_yyscan_t scanner);

//! An arena copy of the bytes, with A-Z folded to a-z unless the thread's
//! preserve-identifier-case switch is on. Nothing is truncated.
char *downcase_truncate_identifier(const char *text, int length, bool warn);
//! Sets the calling thread's preserve-identifier-case switch.
void set_preserve_identifier_case(bool preserve);
//! True for space, tab, newline, carriage return and form feed.
bool scanner_isspace(char c);

} // namespace vellum_grammar
