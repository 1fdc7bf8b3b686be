#include "vellum/function/scalar/string/like_matcher.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/function/scalar/string/string_search.hpp"

#include <cstring>

namespace vellum {

LikeMatcher::LikeMatcher(std::string pattern_p, vector<LikeSegment> segments_p, bool leading_percent_p,
                         bool trailing_percent_p)
    : pattern(std::move(pattern_p)), segments(std::move(segments_p)), leading_percent(leading_percent_p),
      trailing_percent(trailing_percent_p) {}

unique_ptr<LikeMatcher> LikeMatcher::FromPattern(std::string pattern) {
	const idx_t length = pattern.size();
	if (length == 0) {
		return nullptr;
	}
	vector<LikeSegment> segments;
	bool leading_percent = false;
	bool trailing_percent = false;
	idx_t mark = 0;
	for (idx_t i = 0; i < length; i++) {
		const char byte = pattern[i];
		if (byte != '\0' && byte != '%' && byte != '_') {
			continue;
		}
		if (i > mark) {
			segments.emplace_back(pattern.substr(mark, i - mark));
		}
		mark = i + 1;
		if (byte != '%') {
			// '_' and NUL bytes need the general matcher
			return nullptr;
		}
		if (i == 0) {
			leading_percent = true;
		}
		if (i + 1 == length) {
			trailing_percent = true;
		}
	}
	if (mark < length) {
		segments.emplace_back(pattern.substr(mark));
	}
	if (segments.empty()) {
		return nullptr;
	}
	return make_uniq<LikeMatcher>(std::move(pattern), std::move(segments), leading_percent, trailing_percent);
}

bool LikeMatcher::Match(const string_t &str) const {
	auto data = reinterpret_cast<const unsigned char *>(str.GetData());
	idx_t remaining = str.GetSize();
	idx_t segment_index = 0;
	const idx_t last_index = segments.size() - 1;
	if (!leading_percent) {
		auto &first = segments[0].literal;
		if (remaining < first.size() || memcmp(data, first.data(), first.size()) != 0) {
			return false;
		}
		data += first.size();
		remaining -= first.size();
		segment_index = 1;
		if (segments.size() == 1) {
			return remaining == 0 || trailing_percent;
		}
	}
	for (; segment_index < last_index; segment_index++) {
		auto &segment = segments[segment_index].literal;
		auto position =
		    FindStrInStr(data, remaining, reinterpret_cast<const unsigned char *>(segment.data()), segment.size());
		if (position == DConstants::INVALID_INDEX) {
			return false;
		}
		data += position + segment.size();
		remaining -= position + segment.size();
	}
	auto &last = segments[last_index].literal;
	if (trailing_percent) {
		return FindStrInStr(data, remaining, reinterpret_cast<const unsigned char *>(last.data()), last.size()) !=
		       DConstants::INVALID_INDEX;
	}
	if (remaining < last.size()) {
		return false;
	}
	return memcmp(data + (remaining - last.size()), last.data(), last.size()) == 0;
}

unique_ptr<FunctionData> LikeMatcher::Copy() const {
	return make_uniq<LikeMatcher>(pattern, segments, leading_percent, trailing_percent);
}

bool LikeMatcher::Equals(const FunctionData &other) const {
	auto &other_matcher = other.Cast<LikeMatcher>();
	return pattern == other_matcher.pattern;
}

} // namespace vellum
