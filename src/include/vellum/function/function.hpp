#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Expression;
class SimpleFunction;

//! Whether a function gives the same result for the same arguments.
enum class FunctionStability : uint8_t {
	//! Always the same result for the same arguments.
	CONSISTENT = 0,
	//! The result may change from call to call (random, nextval).
	VOLATILE = 1,
	//! The same result within one query (current_timestamp).
	CONSISTENT_WITHIN_QUERY = 2
};

//! How a function treats NULL arguments.
enum class FunctionNullHandling : uint8_t {
	//! A NULL argument makes the result NULL; the binder folds calls with a known NULL argument.
	DEFAULT_NULL_HANDLING = 0,
	//! The function sees NULLs itself.
	SPECIAL_HANDLING = 1
};

//! Whether a function can fail at run time.
enum class FunctionErrors : uint8_t { CANNOT_ERROR = 0, CAN_THROW_RUNTIME_ERROR = 1 };

//! What a function does with the collations of its VARCHAR arguments.
enum class FunctionCollationHandling : uint8_t {
	//! The result carries the arguments' collation.
	PROPAGATE_COLLATIONS = 0,
	//! The arguments are wrapped in their combinable collations before the call.
	PUSH_COMBINABLE_COLLATIONS = 1,
	//! Collations play no part.
	IGNORE_COLLATIONS = 2
};

//! Named parameters of a table or PRAGMA function: name to type, names matched without case.
using named_parameter_type_map_t = case_insensitive_map_t<LogicalType>;

//! The bind data a function's bind callback produces. The bound expression or operator that
//! holds it is its only owner; it is read, never changed, while the plan runs.
struct FunctionData {
	virtual ~FunctionData();

	//! An owned copy, for copying the plan that holds it.
	virtual unique_ptr<FunctionData> Copy() const = 0;
	//! Whether the other bind data (of the same function) equals this one.
	virtual bool Equals(const FunctionData &other) const = 0;
	//! False makes a prepared statement whose table scan holds this bind data bind again at
	//! every execution.
	virtual bool SupportStatementCache() const;

	//! The same object (both null included) is equal; exactly one null is not; otherwise the
	//! left side's Equals decides.
	static bool Equals(const FunctionData *left, const FunctionData *right);

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The bind data of a table function: the ids of the columns it must produce.
struct TableFunctionData : public FunctionData {
	vector<column_t> column_ids;

	//! Throws InternalException "Copy not supported for TableFunctionData"; a subclass whose
	//! bind data must be copied overrides it.
	unique_ptr<FunctionData> Copy() const override;
	//! Never equal: only the identity shortcut of FunctionData::Equals makes two equal.
	bool Equals(const FunctionData &other) const override;
};

//! Per-thread state of a scalar function, made by its init_local_state callback.
struct FunctionLocalState {
	virtual ~FunctionLocalState();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The common part of every function record: its name and where it is registered.
//!
//! Records are plain values: they are copied into function sets, catalog entries and bound
//! expressions, each copy independent apart from the shared `function_info` of the concrete
//! classes. Nothing in a record is synchronised; a record in a catalog entry is only read.
class Function {
public:
	explicit Function(std::string name);
	virtual ~Function();

	Function(const Function &other) = default;
	Function(Function &&other) = default;
	Function &operator=(const Function &other) = default;
	Function &operator=(Function &&other) = default;

	//! The name under which the function is registered and looked up.
	std::string name;
	//! Free-form information carried and copied with the record.
	std::string extra_info;
	//! The catalog the function belongs to; empty when not recorded.
	std::string catalog_name;
	//! The schema the function belongs to; empty when not recorded.
	std::string schema_name;

public:
	//! The call text name(TYPE, TYPE, [VARARGS...]), prefixed by "catalog.schema." unless the
	//! catalog is empty or "system" or the schema is empty or "main". An INVALID varargs type
	//! adds no variable-argument element.
	static std::string CallToString(const std::string &catalog_name, const std::string &schema_name,
	                                const std::string &name, const vector<LogicalType> &arguments,
	                                const LogicalType &varargs = LogicalType(LogicalTypeId::INVALID));
	//! The call text followed by " -> " and the return type.
	static std::string CallToString(const std::string &catalog_name, const std::string &schema_name,
	                                const std::string &name, const vector<LogicalType> &arguments,
	                                const LogicalType &varargs, const LogicalType &return_type);
	//! The call text with one "name : TYPE" element per named parameter after the positional
	//! types, in the map's iteration order; never a variable-argument element.
	static std::string CallToString(const std::string &catalog_name, const std::string &schema_name,
	                                const std::string &name, const vector<LogicalType> &arguments,
	                                const named_parameter_type_map_t &named_parameters);

	//! Removes the argument expression and the parameter type at `argument_index` from a bound
	//! overload, for bind steps that fold a constant argument into their bind data. The first
	//! removal saves the parameter list in `original_arguments`.
	//! Throws InternalException "Can't remove offset %d from vector of size %d" when the index
	//! is out of range.
	static void EraseArgument(SimpleFunction &bound_function, vector<unique_ptr<Expression>> &arguments,
	                          idx_t argument_index);
};

//! A function with positional parameters and optional variable arguments.
class SimpleFunction : public Function {
public:
	SimpleFunction(std::string name, vector<LogicalType> arguments,
	               LogicalType varargs = LogicalType(LogicalTypeId::INVALID));
	~SimpleFunction() override;

	SimpleFunction(const SimpleFunction &other) = default;
	SimpleFunction(SimpleFunction &&other) = default;
	SimpleFunction &operator=(const SimpleFunction &other) = default;
	SimpleFunction &operator=(SimpleFunction &&other) = default;

	//! The declared positional parameter types; may contain ANY or template types.
	vector<LogicalType> arguments;
	//! The parameter types before the first argument removal (EraseArgument); empty until then.
	vector<LogicalType> original_arguments;
	//! The type of every argument after the positional ones; INVALID: no variable arguments.
	LogicalType varargs;

public:
	//! The call text with the variable-argument element.
	virtual std::string ToString() const;
	bool HasVarArgs() const {
		return varargs.id() != LogicalTypeId::INVALID;
	}
};

//! A function that also takes named parameters (table and PRAGMA functions).
class SimpleNamedParameterFunction : public SimpleFunction {
public:
	SimpleNamedParameterFunction(std::string name, vector<LogicalType> arguments,
	                             LogicalType varargs = LogicalType(LogicalTypeId::INVALID));
	~SimpleNamedParameterFunction() override;

	SimpleNamedParameterFunction(const SimpleNamedParameterFunction &other) = default;
	SimpleNamedParameterFunction(SimpleNamedParameterFunction &&other) = default;
	SimpleNamedParameterFunction &operator=(const SimpleNamedParameterFunction &other) = default;
	SimpleNamedParameterFunction &operator=(SimpleNamedParameterFunction &&other) = default;

	//! The named parameters the function accepts; bound by the caller after the overload is
	//! chosen, so they never take part in overload resolution.
	named_parameter_type_map_t named_parameters;

public:
	//! The call text with the named parameters.
	std::string ToString() const override;
	bool HasNamedParameters() const {
		return !named_parameters.empty();
	}
};

//! A function that returns one value per row or group (scalar functions and aggregates): a
//! return type and the properties the binder and the optimizer consult.
class BaseScalarFunction : public SimpleFunction {
public:
	BaseScalarFunction(std::string name, vector<LogicalType> arguments, LogicalType return_type,
	                   FunctionStability stability, LogicalType varargs = LogicalType(LogicalTypeId::INVALID),
	                   FunctionNullHandling null_handling = FunctionNullHandling::DEFAULT_NULL_HANDLING,
	                   FunctionErrors errors = FunctionErrors::CANNOT_ERROR);
	~BaseScalarFunction() override;

	BaseScalarFunction(const BaseScalarFunction &other) = default;
	BaseScalarFunction(BaseScalarFunction &&other) = default;
	BaseScalarFunction &operator=(const BaseScalarFunction &other) = default;
	BaseScalarFunction &operator=(BaseScalarFunction &&other) = default;

	//! The type of the result; may contain template types until binding settles them.
	LogicalType return_type;
	FunctionStability stability;
	FunctionNullHandling null_handling;
	FunctionErrors errors;
	//! PROPAGATE_COLLATIONS after construction; registrants change it afterwards.
	FunctionCollationHandling collation_handling;

public:
	//! The hash of the return type combined with the hash of each parameter type. Names,
	//! varargs and the properties do not take part.
	hash_t Hash() const;
	//! The call text with the variable-argument element, " -> " and the return type.
	std::string ToString() const override;
};

} // namespace vellum
