#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"

#include "vellum/planner/expression/bound_aggregate_expression.hpp"

namespace vellum {

vector<AggregateObject> AggregateObject::CreateAggregateObjects(const vector<BoundAggregateExpression *> &bindings) {
	vector<AggregateObject> aggregates;
	aggregates.reserve(bindings.size());
	for (auto binding : bindings) {
		auto &function = binding->function;
		// states sit back to back in a row: keep each 8-byte aligned
		const auto state_size = (function.state_size(function) + 7) / 8 * 8;
		shared_ptr<FunctionDataWrapper> bind_data;
		if (binding->bind_data) {
			bind_data = make_shared_ptr<FunctionDataWrapper>(binding->bind_data->Copy());
		}
		aggregates.emplace_back(function, std::move(bind_data), binding->children.size(), state_size,
		                        binding->aggregate_type, binding->return_type.InternalType(), binding->filter.get());
	}
	return aggregates;
}

} // namespace vellum
