#pragma once

#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/pragma_function.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/function/table_function.hpp"

#include <string>
#include <utility>

namespace vellum {

class ClientContext;

//! The overloads of one function name, in registration order. A set in a catalog entry is only
//! read; the binder copies the overload it chooses out of it.
template <class T>
class FunctionSet {
public:
	explicit FunctionSet(std::string name) : name(std::move(name)) {
	}

	//! The name shared by the overloads.
	std::string name;
	//! The overloads; indexed access is bounds-checked.
	vector<T> functions;

public:
	void AddFunction(T function) {
		functions.push_back(std::move(function));
	}
	idx_t Size() const {
		return functions.size();
	}
	T GetFunctionByOffset(idx_t offset) {
		return functions[offset];
	}
	T &GetFunctionReferenceByOffset(idx_t offset) {
		return functions[offset];
	}
};

class ScalarFunctionSet : public FunctionSet<ScalarFunction> {
public:
	//! An empty name and no overloads.
	ScalarFunctionSet();
	explicit ScalarFunctionSet(std::string name);
	//! Named after the function, which becomes the single overload.
	explicit ScalarFunctionSet(ScalarFunction function);

	//! A copy of the overload that the overload binder chooses for the argument types.
	//! Throws InternalException "Failed to find function %s(%s)\n%s" when none matches.
	ScalarFunction GetFunctionByArguments(ClientContext &context, const vector<LogicalType> &arguments);
};

class AggregateFunctionSet : public FunctionSet<AggregateFunction> {
public:
	//! An empty name and no overloads.
	AggregateFunctionSet();
	explicit AggregateFunctionSet(std::string name);
	//! Named after the function, which becomes the single overload.
	explicit AggregateFunctionSet(AggregateFunction function);

	//! A copy of the overload that the overload binder chooses for the argument types; failing
	//! that, the first overload with more parameters whose leading parameter ids equal the
	//! argument ids (for aggregates whose bind removed arguments).
	//! Throws InternalException "Failed to find function %s(%s)\n%s" when none matches.
	AggregateFunction GetFunctionByArguments(ClientContext &context, const vector<LogicalType> &arguments);
};

class TableFunctionSet : public FunctionSet<TableFunction> {
public:
	explicit TableFunctionSet(std::string name);
	//! Named after the function, which becomes the single overload.
	explicit TableFunctionSet(TableFunction function);

	//! A copy of the overload that the overload binder chooses for the argument types.
	//! Throws InternalException "Failed to find function %s(%s)\n%s" when none matches.
	TableFunction GetFunctionByArguments(ClientContext &context, const vector<LogicalType> &arguments);
};

class PragmaFunctionSet : public FunctionSet<PragmaFunction> {
public:
	explicit PragmaFunctionSet(std::string name);
	//! Named after the function, which becomes the single overload.
	explicit PragmaFunctionSet(PragmaFunction function);
};

} // namespace vellum
