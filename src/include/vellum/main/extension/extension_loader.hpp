#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"

#include <string>

namespace vellum {

class AggregateFunction;
class AggregateFunctionSet;
class CopyFunction;
class DatabaseInstance;
class ExtensionActiveLoad;
class LogicalType;
class PragmaFunction;
class PragmaFunctionSet;
class ScalarFunction;
class ScalarFunctionCatalogEntry;
class ScalarFunctionSet;
class TableFunction;
class TableFunctionCatalogEntry;
class TableFunctionSet;
struct BoundCastInfo;
struct CreateAggregateFunctionInfo;
struct CreateCollationInfo;
struct CreateMacroInfo;
struct CreateScalarFunctionInfo;
struct CreateTableFunctionInfo;
struct ExtensionInfo;

//! The handle through which one class-level extension registers what it brings into one
//! database: functions (single or as overload sets), further overloads of existing
//! functions, macros, types, casts and collations. Made on the stack for one load and used by
//! the thread that runs the extension's entry point; it takes no lock itself.
//!
//! Every registration is written at once into the shared registries of the instance (schema
//! "main" of the system catalog under the system transaction, or the configuration's cast
//! functions), so it is visible to every connection and stays when a later one fails; the
//! loader keeps no list of what it registered. Errors of the catalog pass through unchanged.
class ExtensionLoader {
public:
	//! A loader for a load in progress: FinalizeLoad records the description with it.
	explicit ExtensionLoader(ExtensionActiveLoad &load);
	//! A loader without a load record: FinalizeLoad records nothing.
	ExtensionLoader(DatabaseInstance &db, const std::string &extension_name);

	DatabaseInstance &GetDatabaseInstance() { return db; }
	const std::string &GetExtensionName() const { return extension_name; }

	//! Replaces the description that FinalizeLoad records.
	void SetDescription(const std::string &description);
	//! Records a non-empty description with the load in progress; called once, after the
	//! entry point returned.
	void FinalizeLoad();

	// Functions. A set, or a single function as a set of one, merges into an existing scalar
	// function of its name (an equal overload is replaced), is appended to an existing table
	// function (BinderException when an overload exists already) and fails for an existing
	// aggregate (NotImplementedException). Pragma and COPY functions fail with the catalog's
	// already-exists error when the name is taken.
	void RegisterFunction(ScalarFunction function);
	void RegisterFunction(ScalarFunctionSet function);
	void RegisterFunction(AggregateFunction function);
	void RegisterFunction(AggregateFunctionSet function);
	void RegisterFunction(TableFunction function);
	void RegisterFunction(TableFunctionSet function);
	void RegisterFunction(PragmaFunction function);
	void RegisterFunction(PragmaFunctionSet function);
	void RegisterFunction(CopyFunction function);
	//! Creates the function from a record built by the caller, under the record's own
	//! conflict mode.
	void RegisterFunction(CreateScalarFunctionInfo info);
	void RegisterFunction(CreateAggregateFunctionInfo info);
	void RegisterFunction(CreateTableFunctionInfo info);
	void RegisterFunction(CreateMacroInfo &info);

	//! Registers the collation and its function (under the function's own name); a name
	//! already taken keeps what it has, for each of the two separately.
	void RegisterCollation(CreateCollationInfo &info);
	//! Registers a type (temporary, internal); the catalog's already-exists error when taken.
	void RegisterType(std::string type_name, LogicalType type, bind_logical_type_function_t bind_function = nullptr);
	//! Registers a cast; the first registration of a (source, target) pair stays. A negative
	//! cost makes the cast explicit only.
	void RegisterCastFunction(const LogicalType &source, const LogicalType &target, bind_cast_function_t function,
	                          int64_t implicit_cast_cost = -1);
	void RegisterCastFunction(const LogicalType &source, const LogicalType &target, BoundCastInfo function,
	                          int64_t implicit_cast_cost = -1);

	//! The scalar function of that name in schema "main"; null when there is none or the
	//! name belongs to an aggregate or a macro.
	optional_ptr<ScalarFunctionCatalogEntry> TryGetFunction(const std::string &name);
	//! As TryGetFunction; InvalidInputException when there is none.
	ScalarFunctionCatalogEntry &GetFunction(const std::string &name);
	optional_ptr<TableFunctionCatalogEntry> TryGetTableFunction(const std::string &name);
	TableFunctionCatalogEntry &GetTableFunction(const std::string &name);

	//! Appends the overloads to the existing function of the set's (or the function's) name,
	//! in place: no new entry version and no equality check. Only for use while no other
	//! thread binds the function, as during start-up. The not-found error of GetFunction or
	//! GetTableFunction when there is no such function.
	void AddFunctionOverload(ScalarFunction function);
	void AddFunctionOverload(ScalarFunctionSet function);
	void AddFunctionOverload(TableFunctionSet function);

private:
	DatabaseInstance &db;
	std::string extension_name;
	std::string extension_description;
	optional_ptr<ExtensionInfo> extension_info;
};

} // namespace vellum
