#include "vellum/planner/operator/logical_join.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

LogicalJoin::LogicalJoin(JoinType join_type, LogicalOperatorType logical_type)
    : LogicalOperator(logical_type), join_type(join_type) {}

vector<ColumnBinding> LogicalJoin::GetColumnBindings() {
	auto left = MapBindings(children[0]->GetColumnBindings(), left_projection_map);
	if (join_type == JoinType::SEMI || join_type == JoinType::ANTI) {
		return left;
	}
	if (join_type == JoinType::MARK) {
		left.emplace_back(mark_index, 0);
		return left;
	}
	auto right = MapBindings(children[1]->GetColumnBindings(), right_projection_map);
	if (join_type == JoinType::RIGHT_SEMI || join_type == JoinType::RIGHT_ANTI) {
		return right;
	}
	left.insert(left.end(), right.begin(), right.end());
	return left;
}

void LogicalJoin::ResolveTypes() {
	types = MapTypes(children[0]->types, left_projection_map);
	if (join_type == JoinType::SEMI || join_type == JoinType::ANTI) {
		return;
	}
	if (join_type == JoinType::MARK) {
		types.push_back(LogicalType::BOOLEAN);
		return;
	}
	auto right_types = MapTypes(children[1]->types, right_projection_map);
	if (join_type == JoinType::RIGHT_SEMI || join_type == JoinType::RIGHT_ANTI) {
		types = std::move(right_types);
		return;
	}
	types.insert(types.end(), right_types.begin(), right_types.end());
}

void LogicalJoin::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Storing join operators is not implemented yet");
}

} // namespace vellum
