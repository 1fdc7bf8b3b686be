#include "vellum/planner/operator/logical_set_operation.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

namespace {

LogicalOperatorType CheckSetOperationType(LogicalOperatorType type) {
	if (type != LogicalOperatorType::LOGICAL_UNION && type != LogicalOperatorType::LOGICAL_EXCEPT &&
	    type != LogicalOperatorType::LOGICAL_INTERSECT) {
		throw InternalException("LogicalSetOperation can only be UNION, EXCEPT or INTERSECT");
	}
	return type;
}

} // namespace

LogicalSetOperation::LogicalSetOperation(idx_t table_index_p, idx_t column_count_p, unique_ptr<LogicalOperator> top,
                                         unique_ptr<LogicalOperator> bottom, LogicalOperatorType type, bool setop_all_p,
                                         bool allow_out_of_order_p)
    : LogicalSetOperation(table_index_p, column_count_p, type, setop_all_p, allow_out_of_order_p) {
	children.push_back(std::move(top));
	children.push_back(std::move(bottom));
}

LogicalSetOperation::LogicalSetOperation(idx_t table_index_p, idx_t column_count_p, LogicalOperatorType type,
                                         bool setop_all_p, bool allow_out_of_order_p)
    : LogicalOperator(CheckSetOperationType(type)), table_index(table_index_p), column_count(column_count_p),
      setop_all(setop_all_p), allow_out_of_order(allow_out_of_order_p) {}

vector<ColumnBinding> LogicalSetOperation::GetColumnBindings() {
	return GenerateColumnBindings(table_index, column_count);
}

vector<idx_t> LogicalSetOperation::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

void LogicalSetOperation::ResolveTypes() {
	types = children[0]->types;
}

void LogicalSetOperation::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "column_count", column_count);
	serializer.WritePropertyWithDefault(202, "setop_all", setop_all, true);
	serializer.WritePropertyWithDefault(203, "allow_out_of_order", allow_out_of_order, true);
}

unique_ptr<LogicalOperator> LogicalSetOperation::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	auto column_count = deserializer.ReadPropertyWithDefault<idx_t>(201, "column_count");
	auto setop_all = deserializer.ReadPropertyWithExplicitDefault<bool>(202, "setop_all", true);
	auto allow_out_of_order = deserializer.ReadPropertyWithExplicitDefault<bool>(203, "allow_out_of_order", true);
	return make_uniq<LogicalSetOperation>(table_index, column_count, deserializer.Get<LogicalOperatorType>(), setop_all,
	                                      allow_out_of_order);
}

} // namespace vellum
