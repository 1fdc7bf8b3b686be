#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

#include <string>

namespace vellum {

class Binder;
class BoundAggregateExpression;
class ClientContext;
class ErrorData;
class Expression;
class ScalarFunctionCatalogEntry;
class Value;

//! Chooses among the overloads of a function name by implicit-cast cost and binds calls into
//! bound expressions.
//!
//! Made on the stack for one binding step by the client thread that binds the statement; it
//! owns nothing. Function sets are only read: the overload a call binds to is copied out of
//! its set, and only that copy is changed (template types, bind callbacks, argument casts).
//! Selection failures are reported through an `ErrorData` out-parameter and an empty result,
//! so that callers can try alternatives before raising them.
class FunctionBinder {
public:
	explicit FunctionBinder(ClientContext &context);
	//! A function binder for a binder's scope: `bind_extended` callbacks and
	//! `get_modified_databases` callbacks reach that binder.
	explicit FunctionBinder(Binder &binder);

	//! The binder of the scope being bound; unset when made from a client context alone.
	optional_ptr<Binder> binder;
	//! Whose cast registry and settings are consulted.
	ClientContext &context;

public:
	// Overload choice. Each returns the index of the chosen overload in its set; an empty
	// result means that no overload matches or that the choice is ambiguous, with the error in
	// `error`. Several cheapest overloads with an UNKNOWN argument throw
	// ParameterNotResolvedException instead: the call binds once the parameter types are known.
	optional_idx BindFunction(const std::string &name, ScalarFunctionSet &functions,
	                          const vector<LogicalType> &arguments, ErrorData &error);
	optional_idx BindFunction(const std::string &name, AggregateFunctionSet &functions,
	                          const vector<LogicalType> &arguments, ErrorData &error);
	optional_idx BindFunction(const std::string &name, TableFunctionSet &functions,
	                          const vector<LogicalType> &arguments, ErrorData &error);
	//! The argument types are those of the expressions, literals counting as literal types.
	optional_idx BindFunction(const std::string &name, ScalarFunctionSet &functions,
	                          vector<unique_ptr<Expression>> &arguments, ErrorData &error);
	optional_idx BindFunction(const std::string &name, AggregateFunctionSet &functions,
	                          vector<unique_ptr<Expression>> &arguments, ErrorData &error);
	optional_idx BindFunction(const std::string &name, TableFunctionSet &functions,
	                          vector<unique_ptr<Expression>> &arguments, ErrorData &error);
	//! A PRAGMA call: chooses by the types of the parameter values and casts each value to its
	//! parameter type in place. Throws the selection error, and the error of a failing cast.
	idx_t BindFunction(const std::string &name, PragmaFunctionSet &functions, vector<Value> &parameters,
	                   ErrorData &error);

	//! The argument types of expressions as overload resolution sees them.
	vector<LogicalType> GetLogicalTypesFromExpressions(vector<unique_ptr<Expression>> &arguments);

	//! The cost of calling an overload with the argument types; empty when it cannot take them.
	optional_idx BindFunctionCost(const SimpleFunction &function, const vector<LogicalType> &arguments);
	//! The cost for an overload with variable arguments.
	optional_idx BindVarArgsFunctionCost(const SimpleFunction &function, const vector<LogicalType> &arguments);

	//! The cheapest overloads: the ties found after the first cheapest one, then that one
	//! last. Empty, with the no-match error in `error`, when none matches.
	template <class T>
	vector<idx_t> BindFunctionsFromArguments(const std::string &name, FunctionSet<T> &functions,
	                                         const vector<LogicalType> &arguments, ErrorData &error);
	//! The one cheapest overload, or empty with the no-match or ambiguity error in `error`.
	template <class T>
	optional_idx BindFunctionFromArguments(const std::string &name, FunctionSet<T> &functions,
	                                       const vector<LogicalType> &arguments, ErrorData &error);
	//! Stores the ambiguity error for the candidates in `error`; always empty.
	template <class T>
	optional_idx MultipleCandidateException(const std::string &catalog_name, const std::string &schema_name,
	                                        const std::string &name, FunctionSet<T> &functions,
	                                        vector<idx_t> &candidate_functions,
	                                        const vector<LogicalType> &arguments, ErrorData &error);

	//! Prepares the chosen overload's ANY parameters and wraps each argument in the cast to
	//! its parameter type where one is needed. Throws InternalException when a parameter type
	//! is a literal type.
	void CastToFunctionArguments(SimpleFunction &function, vector<unique_ptr<Expression>> &children);

	// Binding of calls.
	//! A scalar call of the function `name` of schema `schema` in the system catalog. Throws
	//! the catalog's error when the name is missing; returns empty when no overload matches.
	unique_ptr<Expression> BindScalarFunction(const std::string &schema, const std::string &name,
	                                          vector<unique_ptr<Expression>> children, ErrorData &error,
	                                          bool is_operator = false, optional_ptr<Binder> binder = nullptr);
	//! A scalar call of the function of a catalog entry: a bound call, a NULL constant when an
	//! argument is known to be NULL and the function propagates NULLs, or empty when no
	//! overload matches.
	unique_ptr<Expression> BindScalarFunction(ScalarFunctionCatalogEntry &function,
	                                          vector<unique_ptr<Expression>> children, ErrorData &error,
	                                          bool is_operator = false, optional_ptr<Binder> binder = nullptr);
	//! A scalar call of a chosen overload (the caller's copy).
	unique_ptr<Expression> BindScalarFunction(ScalarFunction bound_function, vector<unique_ptr<Expression>> children,
	                                          bool is_operator = false, optional_ptr<Binder> binder = nullptr);
	//! An aggregate call of a chosen overload (the caller's copy). ORDER BY modifiers are
	//! attached by the caller.
	unique_ptr<BoundAggregateExpression> BindAggregateFunction(AggregateFunction bound_function,
	                                                           vector<unique_ptr<Expression>> children,
	                                                           unique_ptr<Expression> filter = nullptr,
	                                                           AggregateType aggregate_type = AggregateType::NON_DISTINCT);

	//! Infers the template types of the overload from the argument types and substitutes them
	//! into its parameter, varargs and return types. Throws BinderException when two
	//! arguments give one template types without a common supertype.
	void ResolveTemplateTypes(BaseScalarFunction &bound_function,
	                                 const vector<unique_ptr<Expression>> &arguments);
	//! Throws BinderException when a template type is left anywhere in the overload.
	static void CheckTemplateTypesResolved(const BaseScalarFunction &bound_function);
};

//! The collation of the arguments: that of the first VARCHAR argument (without alias) that has
//! one, empty when none has. Throws BinderException "Cannot combine types with different
//! collation!" when two arguments carry different collations.
std::string ExtractCollation(const vector<unique_ptr<Expression>> &arguments);

//! The bind callback of a stub overload, which stands for a function of an extension that is
//! not loaded: loads the extension, replaces the stub by the real overload of the same
//! parameter types and runs its bind callback. Throws BinderException when the extension
//! cannot be loaded automatically.
unique_ptr<FunctionData> BindExtensionFunction(ClientContext &context, ScalarFunction &bound_function,
                                               vector<unique_ptr<Expression>> &arguments);

} // namespace vellum
