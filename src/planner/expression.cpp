#include "vellum/planner/expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/expression_map.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

Expression::Expression(ExpressionType type_p, ExpressionClass expression_class_p, LogicalType return_type_p)
    : BaseExpression(type_p, expression_class_p), return_type(std::move(return_type_p)) {}

Expression::~Expression() = default;

// Each rule asks every child, without stopping early, so that a child that cannot answer (a
// null slot, an unbound class) is reported whatever its siblings say.

bool Expression::IsAggregate() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.IsAggregate(); });
	return result;
}

bool Expression::IsWindow() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.IsWindow(); });
	return result;
}

bool Expression::HasSubquery() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.HasSubquery(); });
	return result;
}

bool Expression::HasParameter() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.HasParameter(); });
	return result;
}

bool Expression::IsVolatile() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.IsVolatile(); });
	return result;
}

bool Expression::CanThrow() const {
	bool result = false;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result |= child.CanThrow(); });
	return result;
}

bool Expression::IsScalar() const {
	bool result = true;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result &= child.IsScalar(); });
	return result;
}

bool Expression::IsConsistent() const {
	bool result = true;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result &= child.IsConsistent(); });
	return result;
}

bool Expression::IsFoldable() const {
	bool result = true;
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { result &= child.IsFoldable(); });
	return result;
}

bool Expression::PropagatesNullValues() const {
	switch (type) {
	case ExpressionType::OPERATOR_IS_NULL:
	case ExpressionType::OPERATOR_IS_NOT_NULL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
	case ExpressionType::CONJUNCTION_AND:
	case ExpressionType::CONJUNCTION_OR:
	case ExpressionType::CASE_EXPR:
	case ExpressionType::OPERATOR_COALESCE:
		return false;
	default:
		break;
	}
	bool result = true;
	ExpressionIterator::EnumerateChildren(*this,
	                                      [&](const Expression &child) { result &= child.PropagatesNullValues(); });
	return result;
}

hash_t Expression::Hash() const {
	hash_t hash = vellum::Hash<uint8_t>(static_cast<uint8_t>(type));
	hash ^= return_type.Hash();
	ExpressionIterator::EnumerateChildren(*this, [&](const Expression &child) { hash ^= child.Hash(); });
	return hash;
}

bool Expression::Equals(const BaseExpression &other) const {
	if (!BaseExpression::Equals(other)) {
		return false;
	}
	return return_type == static_cast<const Expression &>(other).return_type;
}

void Expression::CopyProperties(Expression &other) const {
	other.type = type;
	other.expression_class = expression_class;
	other.alias = alias;
	other.query_location = query_location;
	other.return_type = return_type;
}

bool Expression::Equals(const unique_ptr<Expression> &left, const unique_ptr<Expression> &right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

bool Expression::ListEquals(const vector<unique_ptr<Expression>> &left, const vector<unique_ptr<Expression>> &right) {
	if (left.size() != right.size()) {
		return false;
	}
	for (idx_t i = 0; i < left.size(); i++) {
		if (!left[i]->Equals(*right[i])) {
			return false;
		}
	}
	return true;
}

bool Expression::SetEquals(const vector<unique_ptr<Expression>> &left, const vector<unique_ptr<Expression>> &right) {
	if (left.size() != right.size()) {
		return false;
	}
	// count the left side's expressions, then take each right one off the count
	expression_map_t<idx_t> counts;
	for (auto &expr : left) {
		counts[*expr]++;
	}
	for (auto &expr : right) {
		auto entry = counts.find(*expr);
		if (entry == counts.end() || entry->second == 0) {
			return false;
		}
		entry->second--;
	}
	return true;
}

vector<unique_ptr<Expression>> Expression::CopyList(const vector<unique_ptr<Expression>> &list) {
	vector<unique_ptr<Expression>> result;
	result.reserve(list.size());
	for (auto &expr : list) {
		result.push_back(CopyOrNull(expr));
	}
	return result;
}

unique_ptr<Expression> Expression::CopyOrNull(const unique_ptr<Expression> &expr) {
	return expr ? expr->Copy() : nullptr;
}

} // namespace vellum
