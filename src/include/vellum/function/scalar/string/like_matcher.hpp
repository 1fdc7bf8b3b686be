#pragma once

#include "vellum/common/types/string_type.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/function.hpp"

#include <string>

namespace vellum {

//! One literal run of a prepared LIKE pattern: never empty, without '%', '_' or NUL bytes.
struct LikeSegment {
	explicit LikeSegment(std::string literal) : literal(std::move(literal)) {}

	std::string literal;
};

//! A constant LIKE pattern of literal text and '%' only, split once at bind time into its
//! literal segments, so that matching needs no recursion: an anchored first or last segment is
//! one memory compare and the others are found left to right with FindStrInStr. The bind data
//! of "~~" and "!~~"; immutable once built, so any number of threads may match at once.
class LikeMatcher : public FunctionData {
public:
	LikeMatcher(std::string pattern, vector<LikeSegment> segments, bool leading_percent, bool trailing_percent);

	//! The matcher of the pattern, or null when the pattern is empty, holds '_' or a NUL byte,
	//! or consists of '%' only.
	static unique_ptr<LikeMatcher> FromPattern(std::string pattern);

	//! Whether the whole string matches the pattern.
	bool Match(const string_t &str) const;

	unique_ptr<FunctionData> Copy() const override;
	//! Equal pattern texts; segments and flags follow from the text.
	bool Equals(const FunctionData &other) const override;

private:
	std::string pattern;
	vector<LikeSegment> segments;
	bool leading_percent;
	bool trailing_percent;
};

} // namespace vellum
