#pragma once

#include "vellum/function/function.hpp"

#include <re2/re2.h>
#include <string>

// The groundwork shared by the regular-expression functions, over RE2. Only the .cpp files of
// those functions (and their tests) include this header.

namespace vellum {

class ClientContext;
class Expression;

namespace regexp_util {

//! Applies an options text to RE2 options, character by character, a later one overriding an
//! earlier: 'c' case-sensitive, 'i' case-insensitive, 'l' literal, 'm', 'n' and 'p' the dot
//! does not match a newline, 's' it does, 'g' sets *global_replace; blank, tab and line feed
//! are ignored. InvalidInputException "Option 'g' (global replace) is only valid for
//! regexp_replace" for 'g' without a flag to set, "Unrecognized Regex option %c" for any other
//! character.
void ParseRegexOptions(const std::string &options, re2::RE2::Options &result, bool *global_replace = nullptr);
//! The same for a bound options argument, which must be a constant, non-NULL VARCHAR:
//! ParameterNotResolvedException while it holds a parameter, InvalidInputException "Regex
//! options field must be a constant", "... must not be NULL" or "... must be a string".
void ParseRegexOptions(ClientContext &context, Expression &expr, re2::RE2::Options &target,
                       bool *global_replace = nullptr);
//! Whether the pattern argument is foldable and evaluates to a non-NULL VARCHAR, whose text is
//! then assigned to constant_string (left alone otherwise). Evaluation errors pass through.
bool TryParseConstantPattern(ClientContext &context, Expression &expr, std::string &constant_string);

} // namespace regexp_util

//! The bind data every regular-expression function shares: the RE2 options the call's options
//! argument produced, and the pattern when it was constant at bind time. Read-only once built.
struct RegexpBaseBindData : public FunctionData {
	RegexpBaseBindData();
	RegexpBaseBindData(re2::RE2::Options options, std::string constant_string, bool constant_pattern);
	~RegexpBaseBindData() override;

	re2::RE2::Options options;
	std::string constant_string;
	bool constant_pattern;

	unique_ptr<FunctionData> Copy() const override = 0;
	bool Equals(const FunctionData &other) const override;
};

//! The bind data of regexp_extract and regexp_extract_all: the RE2 rewrite text of the group
//! to extract (empty for regexp_extract_all, which never reads it) and a piece over it.
struct RegexpExtractBindData : public RegexpBaseBindData {
	RegexpExtractBindData(re2::RE2::Options options, std::string constant_string, bool constant_pattern,
	                      std::string group_string);

	std::string group_string;
	re2::StringPiece rewrite;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

//! A reusable buffer of capture pieces for one compiled pattern: after a match slot 0 holds the
//! whole match and slot k group k (a null piece for a group that took no part). Growing drops
//! the old contents; the array comes from and returns to the default allocator.
class RegexStringPieceArgs {
public:
	RegexStringPieceArgs() = default;
	~RegexStringPieceArgs();
	RegexStringPieceArgs(const RegexStringPieceArgs &) = delete;
	RegexStringPieceArgs &operator=(const RegexStringPieceArgs &) = delete;

	//! Records n groups and makes room for n + 1 slots.
	void SetSize(idx_t group_count);

	//! The number of capturing groups.
	idx_t size = 0;
	//! Slots allocated.
	idx_t capacity = 0;
	re2::StringPiece *group_buffer = nullptr;
};

//! The state of one thread's evaluation of a regular-expression call with a constant pattern:
//! the pattern compiled once, and its capture buffer.
class RegexLocalState : public FunctionLocalState {
public:
	//! Compiles the bind data's constant pattern with its options; InvalidInputException with
	//! RE2's own error text as the whole message when RE2 rejects it. With extract_all the
	//! capture buffer is sized for the pattern's groups.
	explicit RegexLocalState(const RegexpBaseBindData &info, bool extract_all = false);
	~RegexLocalState() override;

	re2::RE2 compiled_pattern;
	RegexStringPieceArgs group_buffer;
};

} // namespace vellum
