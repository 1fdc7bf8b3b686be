#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/function/scalar_function.hpp"

#include <string>

namespace vellum {

class Catalog;
class TableFunction;
class TableFunctionSet;

//! The registrar through which the engine fills the system catalog with what the static
//! function list does not hold. The native catalog makes one while it initialises the system
//! catalog, calls Initialize, then registers the static function list, and drops it.
//!
//! So far the table functions and collations whose functions exist: the PRAGMA and copy
//! functions and the stub overloads of extension functions join with their families.
class BuiltinFunctions {
public:
	BuiltinFunctions(CatalogTransaction transaction, Catalog &catalog);
	~BuiltinFunctions();

	//! Runs the whole registration; the catalog's errors propagate.
	void Initialize();

	//! Creates the table function (or the set of its overloads) as an internal entry of schema
	//! "main".
	void AddFunction(TableFunction function);
	void AddFunction(TableFunctionSet set);

	//! The scan of stored tables, "seq_scan".
	void RegisterTableScanFunctions();
	//! The generators and other built-in table functions, in catalog order.
	void RegisterTableFunctions();

	//! Creates the collation in schema "main"; the flags go into its catalog entry.
	void AddCollation(std::string name, ScalarFunction function, bool combinable = false,
	                  bool not_required_for_equality = false);

private:
	CatalogTransaction transaction;
	Catalog &catalog;
};

} // namespace vellum
