#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/function/scalar_function.hpp"

#include <string>

namespace vellum {

class Catalog;

//! The registrar through which the engine fills the system catalog with what the static
//! function list does not hold. The native catalog makes one while it initialises the system
//! catalog, calls Initialize, then registers the static function list, and drops it.
//!
//! So far only the collations whose functions exist: the table, PRAGMA and copy functions
//! and the stub overloads of extension functions join with their families.
class BuiltinFunctions {
public:
	BuiltinFunctions(CatalogTransaction transaction, Catalog &catalog);
	~BuiltinFunctions();

	//! Runs the whole registration; the catalog's errors propagate.
	void Initialize();

	//! Creates the collation in schema "main"; the flags go into its catalog entry.
	void AddCollation(std::string name, ScalarFunction function, bool combinable = false,
	                  bool not_required_for_equality = false);

private:
	CatalogTransaction transaction;
	Catalog &catalog;
};

} // namespace vellum
