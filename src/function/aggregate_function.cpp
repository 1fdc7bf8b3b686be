#include "vellum/function/aggregate_function.hpp"

#include <utility>

namespace vellum {

AggregateFunctionInfo::~AggregateFunctionInfo() = default;

AggregateFunction::AggregateFunction(std::string name_p, vector<LogicalType> arguments_p, LogicalType return_type_p,
                                     aggregate_size_t state_size_p, aggregate_initialize_t initialize_p,
                                     aggregate_update_t update_p, aggregate_combine_t combine_p,
                                     aggregate_finalize_t finalize_p, FunctionNullHandling null_handling_p,
                                     aggregate_simple_update_t simple_update_p, bind_aggregate_function_t bind_p,
                                     aggregate_destructor_t destructor_p, aggregate_statistics_t statistics_p,
                                     aggregate_window_t window_p, aggregate_serialize_t serialize_p,
                                     aggregate_deserialize_t deserialize_p)
    : BaseScalarFunction(std::move(name_p), std::move(arguments_p), std::move(return_type_p),
                         FunctionStability::CONSISTENT, LogicalType(LogicalTypeId::INVALID), null_handling_p,
                         FunctionErrors::CANNOT_ERROR),
      state_size(state_size_p), initialize(initialize_p), update(update_p), combine(combine_p),
      finalize(finalize_p), simple_update(simple_update_p), window(window_p), window_init(nullptr), bind(bind_p),
      destructor(destructor_p), statistics(statistics_p), serialize(serialize_p), deserialize(deserialize_p),
      order_dependent(AggregateOrderDependent::ORDER_DEPENDENT),
      distinct_dependent(AggregateDistinctDependent::DISTINCT_DEPENDENT) {
}

AggregateFunction::AggregateFunction(std::string name_p, vector<LogicalType> arguments_p, LogicalType return_type_p,
                                     aggregate_size_t state_size_p, aggregate_initialize_t initialize_p,
                                     aggregate_update_t update_p, aggregate_combine_t combine_p,
                                     aggregate_finalize_t finalize_p, aggregate_simple_update_t simple_update_p,
                                     bind_aggregate_function_t bind_p, aggregate_destructor_t destructor_p,
                                     aggregate_statistics_t statistics_p, aggregate_window_t window_p,
                                     aggregate_serialize_t serialize_p, aggregate_deserialize_t deserialize_p)
    : AggregateFunction(std::move(name_p), std::move(arguments_p), std::move(return_type_p), state_size_p,
                        initialize_p, update_p, combine_p, finalize_p, FunctionNullHandling::DEFAULT_NULL_HANDLING,
                        simple_update_p, bind_p, destructor_p, statistics_p, window_p, serialize_p, deserialize_p) {
}

AggregateFunction::AggregateFunction(vector<LogicalType> arguments_p, LogicalType return_type_p,
                                     aggregate_size_t state_size_p, aggregate_initialize_t initialize_p,
                                     aggregate_update_t update_p, aggregate_combine_t combine_p,
                                     aggregate_finalize_t finalize_p, aggregate_simple_update_t simple_update_p,
                                     bind_aggregate_function_t bind_p, aggregate_destructor_t destructor_p,
                                     aggregate_statistics_t statistics_p, aggregate_window_t window_p,
                                     aggregate_serialize_t serialize_p, aggregate_deserialize_t deserialize_p)
    : AggregateFunction(std::string(), std::move(arguments_p), std::move(return_type_p), state_size_p, initialize_p,
                        update_p, combine_p, finalize_p, FunctionNullHandling::DEFAULT_NULL_HANDLING,
                        simple_update_p, bind_p, destructor_p, statistics_p, window_p, serialize_p, deserialize_p) {
}

AggregateFunction::AggregateFunction(vector<LogicalType> arguments_p, LogicalType return_type_p,
                                     aggregate_size_t state_size_p, aggregate_initialize_t initialize_p,
                                     aggregate_update_t update_p, aggregate_combine_t combine_p,
                                     aggregate_finalize_t finalize_p, FunctionNullHandling null_handling_p,
                                     aggregate_simple_update_t simple_update_p, bind_aggregate_function_t bind_p,
                                     aggregate_destructor_t destructor_p, aggregate_statistics_t statistics_p,
                                     aggregate_window_t window_p, aggregate_serialize_t serialize_p,
                                     aggregate_deserialize_t deserialize_p)
    : AggregateFunction(std::string(), std::move(arguments_p), std::move(return_type_p), state_size_p, initialize_p,
                        update_p, combine_p, finalize_p, null_handling_p, simple_update_p, bind_p, destructor_p,
                        statistics_p, window_p, serialize_p, deserialize_p) {
}

AggregateFunction::~AggregateFunction() = default;

} // namespace vellum
