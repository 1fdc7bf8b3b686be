#include "vellum/planner/operator/logical_order.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalOrder::LogicalOrder(vector<BoundOrderByNode> orders_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_ORDER_BY), orders(std::move(orders_p)) {}

vector<ColumnBinding> LogicalOrder::GetColumnBindings() {
	return MapBindings(children[0]->GetColumnBindings(), projections);
}

void LogicalOrder::ResolveTypes() {
	types = MapTypes(children[0]->types, projections);
}

InsertionOrderPreservingMap<std::string> LogicalOrder::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string orders_text;
	for (idx_t i = 0; i < orders.size(); i++) {
		orders_text += (i > 0 ? "\n" : "") + orders[i].expression->GetName();
	}
	result["__order_by__"] = orders_text;
	SetParamsEstimatedCardinality(result);
	return result;
}

void LogicalOrder::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "orders", orders);
	serializer.WritePropertyWithDefault(201, "projections", projections);
}

unique_ptr<LogicalOperator> LogicalOrder::Deserialize(Deserializer &deserializer) {
	auto orders = deserializer.ReadPropertyWithDefault<vector<BoundOrderByNode>>(200, "orders");
	auto result = make_uniq<LogicalOrder>(std::move(orders));
	deserializer.ReadPropertyWithDefault(201, "projections", result->projections);
	return std::move(result);
}

} // namespace vellum
