#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

class Catalog;
class ExtensionLoader;
struct CreateFunctionInfo;

typedef ScalarFunction (*get_scalar_function_t)();
typedef ScalarFunctionSet (*get_scalar_function_set_t)();
typedef AggregateFunction (*get_aggregate_function_t)();
typedef AggregateFunctionSet (*get_aggregate_function_set_t)();

//! One row of a static function list: a SQL name, the canonical name it is an alias of (its
//! own name in a canonical row), help texts, and the getter that builds the function. A row
//! fills one getter; a row whose name is null ends the list.
//!
//! The texts separate the overloads ("variants") with the byte 0x01; within a variant the
//! parameters are separated by commas outside parentheses, each a name or "name::TYPE", the
//! examples by 0x02 and the categories by commas. Empty where there is nothing to say.
struct StaticFunctionDefinition {
	const char *name;
	const char *alias_of;
	const char *parameters;
	const char *description;
	const char *example;
	const char *categories;
	get_scalar_function_t get_function;
	get_scalar_function_set_t get_function_set;
	get_aggregate_function_t get_aggregate_function;
	get_aggregate_function_set_t get_aggregate_function_set;
};

//! The engine's own table of built-in scalar and aggregate functions, and its registration.
class FunctionList {
public:
	//! The first row of the engine's table, sorted by name.
	static const StaticFunctionDefinition *GetInternalFunctionList();
	//! Creates one catalog entry per row of the engine's table, in table order, at database
	//! start. A name that already exists fails with the catalog's error; rows before it stay.
	static void RegisterFunctions(Catalog &catalog, CatalogTransaction transaction);
	//! Registers the rows of an extension's table, up to its terminator row, through the
	//! extension's loader, each as one internal function entry of the system catalog; a name
	//! that exists already gets the row's overloads added (an aggregate name cannot, and fails
	//! with NotImplementedException). A row without a getter fails with InternalException "Do
	//! not know how to register function of this type".
	static void RegisterExtensionFunctions(ExtensionLoader &loader, const StaticFunctionDefinition *table);
};

//! Parses the help texts of a row into the record's descriptions, one per variant. Throws
//! InternalException for a parameter with two "::" and for counts of descriptions or
//! examples that match neither the variants nor one.
void FillFunctionDescriptions(const StaticFunctionDefinition &function, CreateFunctionInfo &info);

} // namespace vellum
