#include "vellum/parser/expression_util.hpp"

#include "vellum/parser/parsed_expression.hpp"

#include <unordered_map>

namespace vellum {

namespace {

//! Keys a map by Hash and Equals of the referenced expression.
struct ExpressionReferenceHash {
	hash_t operator()(const ParsedExpression *expression) const { return expression->Hash(); }
};
struct ExpressionReferenceEquality {
	bool operator()(const ParsedExpression *a, const ParsedExpression *b) const { return a->Equals(*b); }
};

} // namespace

bool ExpressionUtil::ListEquals(const vector<unique_ptr<ParsedExpression>> &a,
                                const vector<unique_ptr<ParsedExpression>> &b) {
	return ParsedExpression::ListEquals(a, b);
}

bool ExpressionUtil::SetEquals(const vector<unique_ptr<ParsedExpression>> &a,
                               const vector<unique_ptr<ParsedExpression>> &b) {
	if (a.size() != b.size()) {
		return false;
	}
	std::unordered_map<const ParsedExpression *, idx_t, ExpressionReferenceHash, ExpressionReferenceEquality> counts;
	for (auto &expression : a) {
		counts[&*expression]++;
	}
	for (auto &expression : b) {
		auto entry = counts.find(&*expression);
		if (entry == counts.end() || entry->second == 0) {
			return false;
		}
		entry->second--;
	}
	return true;
}

} // namespace vellum
