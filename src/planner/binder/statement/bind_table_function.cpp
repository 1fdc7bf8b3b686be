// Binding a table function called with positional values, as extension statements do.
//
// Least form: table-function binding (overload choice, the function's bind callback, the scan
// it becomes) arrives with the table-function references of FROM clauses; until then this
// reports that it is not implemented. It moves next to those references when they arrive.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

unique_ptr<LogicalOperator> Binder::BindTableFunction(TableFunction &function, vector<Value> parameters) {
	throw NotImplementedException("Binding the table function \"%s\" is not implemented yet", function.name);
}

} // namespace vellum
