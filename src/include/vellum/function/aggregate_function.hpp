#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/function/function.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class AggregateFunction;
class BaseStatistics;
class BoundAggregateExpression;
class ClientContext;
class Deserializer;
class Serializer;
class Vector;
struct AggregateInputData;
struct AggregateStatisticsInput;
struct FrameBounds;
struct WindowPartitionInput;

//! Whether an aggregate call was written with DISTINCT.
enum class AggregateType : uint8_t { NON_DISTINCT = 1, DISTINCT = 2 };

//! Whether the result of an aggregate depends on the order of its input.
enum class AggregateOrderDependent : uint8_t { ORDER_DEPENDENT = 1, NOT_ORDER_DEPENDENT = 2 };

//! Whether the result of an aggregate depends on duplicates in its input.
enum class AggregateDistinctDependent : uint8_t { DISTINCT_DEPENDENT = 1, NOT_DISTINCT_DEPENDENT = 2 };

//! Static extra information of an aggregate function, shared by every copy of its record.
struct AggregateFunctionInfo {
	virtual ~AggregateFunctionInfo();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The frames of one window row.
using SubFrames = vector<FrameBounds>;

//! The size in bytes of one aggregate state.
typedef idx_t (*aggregate_size_t)(const AggregateFunction &function);
typedef void (*aggregate_initialize_t)(const AggregateFunction &function, data_ptr_t state);
//! Folds each row into the state its entry of `states` points to.
typedef void (*aggregate_update_t)(Vector *inputs, AggregateInputData &aggregate_input_data, idx_t input_count,
                                   Vector &states, idx_t count);
//! Merges each source state into its target state.
typedef void (*aggregate_combine_t)(Vector &source, Vector &target, AggregateInputData &aggregate_input_data,
                                    idx_t count);
//! Writes one result per state, starting at `offset` in the result.
typedef void (*aggregate_finalize_t)(Vector &states, AggregateInputData &aggregate_input_data, Vector &result,
                                     idx_t count, idx_t offset);
//! Folds every row into one state (ungrouped aggregation).
typedef void (*aggregate_simple_update_t)(Vector *inputs, AggregateInputData &aggregate_input_data,
                                          idx_t input_count, data_ptr_t state, idx_t count);
//! Evaluates one window frame into row `row_index` of the result.
typedef void (*aggregate_window_t)(AggregateInputData &aggregate_input_data, const WindowPartitionInput &partition,
                                   const_data_ptr_t global_state, data_ptr_t local_state, const SubFrames &frames,
                                   Vector &result, idx_t row_index);
typedef void (*aggregate_window_init_t)(AggregateInputData &aggregate_input_data,
                                        const WindowPartitionInput &partition, data_ptr_t global_state);
//! May change the overload and remove arguments; returns the bind data, or null.
typedef unique_ptr<FunctionData> (*bind_aggregate_function_t)(ClientContext &context, AggregateFunction &function,
                                                               vector<unique_ptr<Expression>> &arguments);
//! Releases what the states own.
typedef void (*aggregate_destructor_t)(Vector &states, AggregateInputData &aggregate_input_data, idx_t count);
typedef unique_ptr<BaseStatistics> (*aggregate_statistics_t)(ClientContext &context, BoundAggregateExpression &expr,
                                                             AggregateStatisticsInput &input);
typedef void (*aggregate_serialize_t)(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                      const AggregateFunction &function);
typedef unique_ptr<FunctionData> (*aggregate_deserialize_t)(Deserializer &deserializer, AggregateFunction &function);

//! An aggregate function overload: its signature, properties and state callbacks.
class AggregateFunction : public BaseScalarFunction {
public:
	AggregateFunction(std::string name, vector<LogicalType> arguments, LogicalType return_type,
	                  aggregate_size_t state_size = nullptr, aggregate_initialize_t initialize = nullptr,
	                  aggregate_update_t update = nullptr, aggregate_combine_t combine = nullptr,
	                  aggregate_finalize_t finalize = nullptr, aggregate_simple_update_t simple_update = nullptr,
	                  bind_aggregate_function_t bind = nullptr, aggregate_destructor_t destructor = nullptr,
	                  aggregate_statistics_t statistics = nullptr, aggregate_window_t window = nullptr,
	                  aggregate_serialize_t serialize = nullptr, aggregate_deserialize_t deserialize = nullptr);
	//! The same with the null handling given after `finalize`.
	AggregateFunction(std::string name, vector<LogicalType> arguments, LogicalType return_type,
	                  aggregate_size_t state_size, aggregate_initialize_t initialize, aggregate_update_t update,
	                  aggregate_combine_t combine, aggregate_finalize_t finalize,
	                  FunctionNullHandling null_handling, aggregate_simple_update_t simple_update = nullptr,
	                  bind_aggregate_function_t bind = nullptr, aggregate_destructor_t destructor = nullptr,
	                  aggregate_statistics_t statistics = nullptr, aggregate_window_t window = nullptr,
	                  aggregate_serialize_t serialize = nullptr, aggregate_deserialize_t deserialize = nullptr);
	//! The two forms above with an empty name; registration gives the name.
	AggregateFunction(vector<LogicalType> arguments, LogicalType return_type, aggregate_size_t state_size = nullptr,
	                  aggregate_initialize_t initialize = nullptr, aggregate_update_t update = nullptr,
	                  aggregate_combine_t combine = nullptr, aggregate_finalize_t finalize = nullptr,
	                  aggregate_simple_update_t simple_update = nullptr, bind_aggregate_function_t bind = nullptr,
	                  aggregate_destructor_t destructor = nullptr, aggregate_statistics_t statistics = nullptr,
	                  aggregate_window_t window = nullptr, aggregate_serialize_t serialize = nullptr,
	                  aggregate_deserialize_t deserialize = nullptr);
	AggregateFunction(vector<LogicalType> arguments, LogicalType return_type, aggregate_size_t state_size,
	                  aggregate_initialize_t initialize, aggregate_update_t update, aggregate_combine_t combine,
	                  aggregate_finalize_t finalize, FunctionNullHandling null_handling,
	                  aggregate_simple_update_t simple_update = nullptr, bind_aggregate_function_t bind = nullptr,
	                  aggregate_destructor_t destructor = nullptr, aggregate_statistics_t statistics = nullptr,
	                  aggregate_window_t window = nullptr, aggregate_serialize_t serialize = nullptr,
	                  aggregate_deserialize_t deserialize = nullptr);
	~AggregateFunction() override;

	AggregateFunction(const AggregateFunction &other) = default;
	AggregateFunction(AggregateFunction &&other) = default;
	AggregateFunction &operator=(const AggregateFunction &other) = default;
	AggregateFunction &operator=(AggregateFunction &&other) = default;

	aggregate_size_t state_size;
	aggregate_initialize_t initialize;
	aggregate_update_t update;
	aggregate_combine_t combine;
	aggregate_finalize_t finalize;
	aggregate_simple_update_t simple_update;
	aggregate_window_t window;
	//! Not a constructor parameter; null unless set afterwards.
	aggregate_window_init_t window_init;
	bind_aggregate_function_t bind;
	aggregate_destructor_t destructor;
	aggregate_statistics_t statistics;
	aggregate_serialize_t serialize;
	aggregate_deserialize_t deserialize;
	AggregateOrderDependent order_dependent;
	AggregateDistinctDependent distinct_dependent;
	//! Extra static information, shared between the copies of the record; null by default.
	shared_ptr<AggregateFunctionInfo> function_info;
};

} // namespace vellum
