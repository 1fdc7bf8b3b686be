#include "vellum/parser/expression/positional_reference_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"

#include <string>

namespace vellum {

PositionalReferenceExpression::PositionalReferenceExpression() : PositionalReferenceExpression(0) {}

PositionalReferenceExpression::PositionalReferenceExpression(idx_t index_p)
    : ParsedExpression(ExpressionType::POSITIONAL_REFERENCE, ExpressionClass::POSITIONAL_REFERENCE), index(index_p) {}

std::string PositionalReferenceExpression::ToString() const {
	return "#" + std::to_string(index);
}

hash_t PositionalReferenceExpression::Hash() const {
	return ParsedExpression::Hash() ^ vellum::Hash<uint64_t>(index);
}

bool PositionalReferenceExpression::Equal(const PositionalReferenceExpression &a,
                                          const PositionalReferenceExpression &b) {
	return a.index == b.index;
}

unique_ptr<ParsedExpression> PositionalReferenceExpression::Copy() const {
	auto copy = make_uniq<PositionalReferenceExpression>(index);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
