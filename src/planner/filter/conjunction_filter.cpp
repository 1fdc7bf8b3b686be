#include "vellum/planner/filter/conjunction_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

namespace {

std::string JoinChildren(const vector<unique_ptr<TableFilter>> &children, const std::string &column_name,
                         const std::string &separator) {
	std::string result;
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += separator;
		}
		result += children[i]->ToString(column_name);
	}
	return result;
}

unique_ptr<Expression> ChildrenToExpression(ExpressionType type, const vector<unique_ptr<TableFilter>> &children,
                                            const Expression &column) {
	auto result = make_uniq<BoundConjunctionExpression>(type);
	for (auto &child : children) {
		result->children.push_back(child->ToExpression(column));
	}
	return std::move(result);
}

} // namespace

bool ConjunctionFilter::Equals(const TableFilter &other_p) const {
	if (!TableFilter::Equals(other_p)) {
		return false;
	}
	auto &other = static_cast<const ConjunctionFilter &>(other_p);
	if (child_filters.size() != other.child_filters.size()) {
		return false;
	}
	for (idx_t i = 0; i < child_filters.size(); i++) {
		if (!child_filters[i]->Equals(*other.child_filters[i])) {
			return false;
		}
	}
	return true;
}

void ConjunctionFilter::Serialize(Serializer &serializer) const {
	TableFilter::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "child_filters", child_filters);
}

ConjunctionOrFilter::ConjunctionOrFilter() : ConjunctionFilter(TableFilterType::CONJUNCTION_OR) {}

FilterPropagateResult ConjunctionOrFilter::CheckStatistics(BaseStatistics &stats) const {
	for (auto &child : child_filters) {
		auto result = child->CheckStatistics(stats);
		if (result == FilterPropagateResult::NO_PRUNING_POSSIBLE ||
		    result == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
			return result;
		}
	}
	return FilterPropagateResult::FILTER_ALWAYS_FALSE;
}

std::string ConjunctionOrFilter::ToString(const std::string &column_name) const {
	return JoinChildren(child_filters, column_name, " OR ");
}

unique_ptr<TableFilter> ConjunctionOrFilter::Copy() const {
	auto result = make_uniq<ConjunctionOrFilter>();
	for (auto &child : child_filters) {
		result->child_filters.push_back(child->Copy());
	}
	return std::move(result);
}

unique_ptr<Expression> ConjunctionOrFilter::ToExpression(const Expression &column) const {
	return ChildrenToExpression(ExpressionType::CONJUNCTION_OR, child_filters, column);
}

unique_ptr<TableFilter> ConjunctionOrFilter::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ConjunctionOrFilter>();
	deserializer.ReadPropertyWithDefault(200, "child_filters", result->child_filters);
	return std::move(result);
}

ConjunctionAndFilter::ConjunctionAndFilter() : ConjunctionFilter(TableFilterType::CONJUNCTION_AND) {}

FilterPropagateResult ConjunctionAndFilter::CheckStatistics(BaseStatistics &stats) const {
	bool always_true = true;
	for (auto &child : child_filters) {
		auto result = child->CheckStatistics(stats);
		if (result == FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return result;
		}
		if (result != FilterPropagateResult::FILTER_ALWAYS_TRUE) {
			always_true = false;
		}
	}
	return always_true ? FilterPropagateResult::FILTER_ALWAYS_TRUE : FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

std::string ConjunctionAndFilter::ToString(const std::string &column_name) const {
	return JoinChildren(child_filters, column_name, " AND ");
}

unique_ptr<TableFilter> ConjunctionAndFilter::Copy() const {
	auto result = make_uniq<ConjunctionAndFilter>();
	for (auto &child : child_filters) {
		result->child_filters.push_back(child->Copy());
	}
	return std::move(result);
}

unique_ptr<Expression> ConjunctionAndFilter::ToExpression(const Expression &column) const {
	return ChildrenToExpression(ExpressionType::CONJUNCTION_AND, child_filters, column);
}

unique_ptr<TableFilter> ConjunctionAndFilter::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ConjunctionAndFilter>();
	deserializer.ReadPropertyWithDefault(200, "child_filters", result->child_filters);
	return std::move(result);
}

} // namespace vellum
