#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/function/function.hpp"

#include <functional>
#include <string>

namespace vellum {

class BaseStatistics;
class Binder;
class BoundFunctionExpression;
class ClientContext;
class DataChunk;
class Deserializer;
class ExpressionState;
class ScalarFunction;
class Serializer;
class Vector;
struct FunctionStatisticsInput;
struct StatementProperties;

//! Static extra information of a scalar function, shared by every copy of its record.
struct ScalarFunctionInfo {
	virtual ~ScalarFunctionInfo();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The information of a stub overload: a placeholder for a function that an extension
//! provides, registered so that calling it loads the extension.
struct ExtensionFunctionInfo : public ScalarFunctionInfo {
	explicit ExtensionFunctionInfo(std::string extension);
	~ExtensionFunctionInfo() override;

	//! The name of the extension that provides the real overload.
	std::string extension;
};

//! What a `bind_extended` callback receives instead of the client context.
struct ScalarFunctionBindInput {
	explicit ScalarFunctionBindInput(Binder &binder) : binder(binder) {
	}

	//! The binder of the scope in which the call is bound.
	Binder &binder;
};

//! What a `bind_expression` callback receives: it may return an expression that replaces the
//! whole bound call.
struct FunctionBindExpressionInput {
	FunctionBindExpressionInput(ClientContext &context, optional_ptr<FunctionData> bind_data,
	                            vector<unique_ptr<Expression>> &children)
	    : context(context), bind_data(bind_data), children(children) {
	}

	ClientContext &context;
	//! The bind data of the bound call, when it has any.
	optional_ptr<FunctionData> bind_data;
	//! The argument expressions of the bound call.
	vector<unique_ptr<Expression>> &children;
};

//! What a `get_modified_databases` callback receives: the place to record the databases the
//! call writes to.
struct FunctionModifiedDatabasesInput {
	FunctionModifiedDatabasesInput(optional_ptr<FunctionData> bind_data, StatementProperties &properties)
	    : bind_data(bind_data), properties(properties) {
	}

	optional_ptr<FunctionData> bind_data;
	//! The properties of the statement being bound.
	StatementProperties &properties;
};

//! What a statistics callback receives: the bound call, its bind data and the statistics of
//! its arguments. The callback may replace the call's kernel and change its bind data.
struct FunctionStatisticsInput {
	FunctionStatisticsInput(BoundFunctionExpression &expr_p, optional_ptr<FunctionData> bind_data_p,
	                        vector<BaseStatistics> &child_stats_p, unique_ptr<Expression> *expr_ptr_p)
	    : expr(expr_p), bind_data(bind_data_p), child_stats(child_stats_p), expr_ptr(expr_ptr_p) {
	}

	//! The bound call.
	BoundFunctionExpression &expr;
	//! Its bind data; empty when it was bound without.
	optional_ptr<FunctionData> bind_data;
	//! The statistics of each argument, in argument order.
	vector<BaseStatistics> &child_stats;
	//! The slot that owns the call; null when the caller has none to offer.
	unique_ptr<Expression> *expr_ptr;
};

//! Fills the result vector for every row of the argument chunk.
using scalar_function_t = std::function<void(DataChunk &args, ExpressionState &state, Vector &result)>;
//! May change the overload (argument, return and varargs types) and the arguments; returns the
//! bind data, or null.
typedef unique_ptr<FunctionData> (*bind_scalar_function_t)(ClientContext &context, ScalarFunction &bound_function,
                                                            vector<unique_ptr<Expression>> &arguments);
//! `bind_scalar_function_t` with access to the binder.
typedef unique_ptr<FunctionData> (*bind_scalar_function_extended_t)(ScalarFunctionBindInput &input,
                                                                     ScalarFunction &bound_function,
                                                                     vector<unique_ptr<Expression>> &arguments);
typedef unique_ptr<FunctionLocalState> (*init_local_state_t)(ExpressionState &state,
                                                             const BoundFunctionExpression &expr,
                                                             FunctionData *bind_data);
typedef unique_ptr<BaseStatistics> (*function_statistics_t)(ClientContext &context, FunctionStatisticsInput &input);
//! The type of the lambda parameter at `parameter_index`, given the argument types.
typedef LogicalType (*bind_lambda_function_t)(ClientContext &context, const vector<LogicalType> &argument_types,
                                              idx_t parameter_index);
typedef unique_ptr<Expression> (*function_bind_expression_t)(FunctionBindExpressionInput &input);
typedef void (*function_modified_databases_t)(ClientContext &context, FunctionModifiedDatabasesInput &input);
typedef void (*function_serialize_t)(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                     const ScalarFunction &function);
typedef unique_ptr<FunctionData> (*function_deserialize_t)(Deserializer &deserializer, ScalarFunction &function);

//! A scalar function or operator overload: its signature, its properties and its callbacks.
class ScalarFunction : public BaseScalarFunction {
public:
	ScalarFunction(std::string name, vector<LogicalType> arguments, LogicalType return_type,
	               scalar_function_t function, bind_scalar_function_t bind = nullptr,
	               bind_scalar_function_extended_t bind_extended = nullptr,
	               function_statistics_t statistics = nullptr, init_local_state_t init_local_state = nullptr,
	               LogicalType varargs = LogicalType(LogicalTypeId::INVALID),
	               FunctionStability stability = FunctionStability::CONSISTENT,
	               FunctionNullHandling null_handling = FunctionNullHandling::DEFAULT_NULL_HANDLING,
	               bind_lambda_function_t bind_lambda = nullptr);
	//! The same with an empty name; registration gives the name.
	ScalarFunction(vector<LogicalType> arguments, LogicalType return_type, scalar_function_t function,
	               bind_scalar_function_t bind = nullptr, bind_scalar_function_extended_t bind_extended = nullptr,
	               function_statistics_t statistics = nullptr, init_local_state_t init_local_state = nullptr,
	               LogicalType varargs = LogicalType(LogicalTypeId::INVALID),
	               FunctionStability stability = FunctionStability::CONSISTENT,
	               FunctionNullHandling null_handling = FunctionNullHandling::DEFAULT_NULL_HANDLING,
	               bind_lambda_function_t bind_lambda = nullptr);
	~ScalarFunction() override;

	ScalarFunction(const ScalarFunction &other) = default;
	ScalarFunction(ScalarFunction &&other) = default;
	ScalarFunction &operator=(const ScalarFunction &other) = default;
	ScalarFunction &operator=(ScalarFunction &&other) = default;

	//! The body; the only callback that must be present.
	scalar_function_t function;
	bind_scalar_function_t bind;
	bind_scalar_function_extended_t bind_extended;
	init_local_state_t init_local_state;
	function_statistics_t statistics;
	bind_lambda_function_t bind_lambda;
	function_bind_expression_t bind_expression;
	function_modified_databases_t get_modified_databases;
	//! Writes the bind data of a bound call; without it a serialized call carries no bind data.
	function_serialize_t serialize;
	function_deserialize_t deserialize;
	//! Extra static information, shared between the copies of the record; null by default.
	shared_ptr<ScalarFunctionInfo> function_info;

public:
	//! Same name, parameter types, return type and varargs, and the same bind, bind_extended,
	//! statistics and bind_lambda callbacks. The body and the other callbacks do not count.
	bool operator==(const ScalarFunction &rhs) const;
	bool operator!=(const ScalarFunction &rhs) const;
	//! The same signature (parameter types, return type, varargs) whatever the name.
	bool Equal(const ScalarFunction &rhs) const;

	//! A body that makes the result reference the first argument without copying.
	static void NopFunction(DataChunk &args, ExpressionState &state, Vector &result);

	// Kernel templates. Their bodies are in scalar_function_kernels.hpp, which only the .cpp
	// files that instantiate kernels include.

	//! Runs OP over argument columns 0 (of LEFT_TYPE) and 1 (of RIGHT_TYPE) into the result
	//! for the chunk's row count; a row with a NULL operand is NULL and is not computed.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OP>
	static void BinaryFunction(DataChunk &input, ExpressionState &state, Vector &result);
	//! Runs OP over argument column 0 into the result; NULL rows stay NULL.
	template <class INPUT_TYPE, class RESULT_TYPE, class OP>
	static void UnaryFunction(DataChunk &input, ExpressionState &state, Vector &result);
	//! The UnaryFunction of OP for the value type of a numeric type, chosen by its id
	//! (TINYINT to UHUGEINT, FLOAT, DOUBLE). Any other id throws InternalException
	//! "Unimplemented type for GetScalarUnaryFunction".
	template <class OP>
	static scalar_function_t GetScalarUnaryFunction(const LogicalType &type);
};

} // namespace vellum
