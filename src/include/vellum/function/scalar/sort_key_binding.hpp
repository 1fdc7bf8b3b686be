#pragma once

// Bind steps shared by create_sort_key and decode_sort_key. Included only by their sources.

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/create_sort_key.hpp"

namespace vellum {

class ClientContext;
class Expression;

namespace sort_key {

//! Evaluates a constant specifier argument and parses it with OrderModifiers::Parse. Throws
//! ParameterNotResolvedException for an unresolved parameter, BinderException "sort_specifier
//! must be a constant value - but got %s" for an argument that is not foldable and
//! "sort_specifier cannot be NULL" for a NULL text.
OrderModifiers BindSortSpecifier(ClientContext &context, const Expression &specifier);

//! Whether keys over columns of these types fit the BIGINT form: every type fixed-width and
//! one plus the widths summing to at most 8 bytes.
bool SortKeyFitsBigint(const vector<LogicalType> &key_types);

} // namespace sort_key
} // namespace vellum
