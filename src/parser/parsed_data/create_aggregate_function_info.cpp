#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateAggregateFunctionInfo::CreateAggregateFunctionInfo(AggregateFunctionSet set)
    : CreateFunctionInfo(CatalogType::AGGREGATE_FUNCTION_ENTRY), functions(std::move(set)) {
	name = functions.name;
	for (auto &function : functions.functions) {
		function.name = functions.name;
	}
	internal = true;
}

CreateAggregateFunctionInfo::CreateAggregateFunctionInfo(AggregateFunction function)
    : CreateAggregateFunctionInfo(AggregateFunctionSet(std::move(function))) {}

unique_ptr<CreateInfo> CreateAggregateFunctionInfo::Copy() const {
	AggregateFunctionSet set(functions.name);
	set.functions = functions.functions;
	auto result = make_uniq<CreateAggregateFunctionInfo>(std::move(set));
	CopyFunctionProperties(*result);
	return std::move(result);
}

} // namespace vellum
