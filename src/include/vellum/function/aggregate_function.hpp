#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/function/aggregate_state.hpp"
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
typedef void (*aggregate_simple_update_t)(Vector *inputs, AggregateInputData &aggregate_input_data, idx_t input_count,
                                          data_ptr_t state, idx_t count);
//! Evaluates one window frame into row `row_index` of the result.
typedef void (*aggregate_window_t)(AggregateInputData &aggregate_input_data, const WindowPartitionInput &partition,
                                   const_data_ptr_t global_state, data_ptr_t local_state, const SubFrames &frames,
                                   Vector &result, idx_t row_index);
typedef void (*aggregate_window_init_t)(AggregateInputData &aggregate_input_data, const WindowPartitionInput &partition,
                                        data_ptr_t global_state);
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
	                  aggregate_combine_t combine, aggregate_finalize_t finalize, FunctionNullHandling null_handling,
	                  aggregate_simple_update_t simple_update = nullptr, bind_aggregate_function_t bind = nullptr,
	                  aggregate_destructor_t destructor = nullptr, aggregate_statistics_t statistics = nullptr,
	                  aggregate_window_t window = nullptr, aggregate_serialize_t serialize = nullptr,
	                  aggregate_deserialize_t deserialize = nullptr);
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

public:
	// Drivers: the callbacks of a record made from an operation struct OP, a type of static
	// members over a state type STATE (Initialize, Operation, ConstantOperation, Combine,
	// Finalize, Destroy, IgnoreNull). Each instance carries its own loops, so that OP's
	// members inline into them. A unary Operation is called as
	// Operation<INPUT_TYPE, STATE, OP>(state, value, AggregateUnaryInput &), a binary one as
	// Operation<A_TYPE, B_TYPE, STATE, OP>(state, a, b, AggregatePairInput &). Bodies in aggregate_function_drivers.hpp, which only the
	// .cpp files that instantiate aggregates include.

	//! sizeof(STATE).
	template <class STATE>
	static idx_t StateSize(const AggregateFunction &function);
	//! OP::Initialize on the raw bytes of one state; writes nothing else.
	template <class STATE, class OP, AggregateDestructorType DESTRUCTOR_TYPE = AggregateDestructorType::PLAIN_STATE>
	static void StateInitialize(const AggregateFunction &function, data_ptr_t state);
	//! Row i of input 0 (of INPUT_TYPE) into the state that row i of `states` points to.
	template <class STATE, class INPUT_TYPE, class OP>
	static void UnaryScatterUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
	                               Vector &states, idx_t count);
	//! Every row of input 0 into one state.
	template <class STATE, class INPUT_TYPE, class OP>
	static void UnaryUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count, data_ptr_t state,
	                        idx_t count);
	//! Row i of inputs 0 and 1 into the state that row i of `states` points to.
	template <class STATE, class A_TYPE, class B_TYPE, class OP>
	static void BinaryScatterUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
	                                Vector &states, idx_t count);
	//! Every row of inputs 0 and 1 into one state.
	template <class STATE, class A_TYPE, class B_TYPE, class OP>
	static void BinaryUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
	                         data_ptr_t state, idx_t count);
	//! One row into each state of `states`; no input is read.
	template <class STATE, class OP>
	static void NullaryScatterUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
	                                 Vector &states, idx_t count);
	//! `count` rows into one state with one ConstantOperation; no input is read.
	template <class STATE, class OP>
	static void NullaryUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count, data_ptr_t state,
	                          idx_t count);
	//! Source state i into target state i, for i below count.
	template <class STATE, class OP>
	static void StateCombine(Vector &source, Vector &target, AggregateInputData &aggr_input_data, idx_t count);
	//! The RESULT_TYPE value of state i into result row offset + i.
	template <class STATE, class RESULT_TYPE, class OP>
	static void StateFinalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result, idx_t count,
	                          idx_t offset);
	//! As StateFinalize for operations that write the result vector themselves.
	template <class STATE, class OP>
	static void StateVoidFinalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result, idx_t count,
	                              idx_t offset);
	//! OP::Destroy on each of the first count states.
	template <class STATE, class OP>
	static void StateDestroy(Vector &states, AggregateInputData &aggr_input_data, idx_t count);

	//! The record of a one-argument aggregate: the drivers above over STATE, INPUT_TYPE,
	//! RESULT_TYPE and OP, with `input_type` as argument and `return_type` as result; no
	//! bind, destructor, statistics, window or serialization.
	template <class STATE, class INPUT_TYPE, class RESULT_TYPE, class OP,
	          AggregateDestructorType DESTRUCTOR_TYPE = AggregateDestructorType::PLAIN_STATE>
	static AggregateFunction
	UnaryAggregate(const LogicalType &input_type, LogicalType return_type,
	               FunctionNullHandling null_handling = FunctionNullHandling::DEFAULT_NULL_HANDLING);
	//! The record of a two-argument aggregate, assembled as UnaryAggregate with the binary
	//! updates.
	template <class STATE, class A_TYPE, class B_TYPE, class RESULT_TYPE, class OP,
	          AggregateDestructorType DESTRUCTOR_TYPE = AggregateDestructorType::PLAIN_STATE>
	static AggregateFunction
	BinaryAggregate(const LogicalType &a_type, const LogicalType &b_type, LogicalType return_type,
	                FunctionNullHandling null_handling = FunctionNullHandling::DEFAULT_NULL_HANDLING);
};

} // namespace vellum
