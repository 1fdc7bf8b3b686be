#pragma once

#include "vellum/function/create_sort_key.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! The bind data of create_sort_key and decode_sort_key: one OrderModifiers per key column, in
//! argument order. Read-only after the bind.
struct SortKeyBindData : public FunctionData {
	vector<OrderModifiers> modifiers;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

//! create_sort_key(key1, sort_specifier1, key2, sort_specifier2, ...): per row, the binary sort
//! key of all key arguments, as BIGINT when it fits in 8 bytes and as BLOB otherwise. The
//! specifiers are constant texts such as 'DESC NULLS LAST'. NULL keys produce keys (with the
//! NULL marker), not NULL results. The sort engine binds it by name.
struct CreateSortKeyFun {
	static ScalarFunction GetFunction();
};

//! decode_sort_key(sort_key, col1, sort_specifier1, ...): the values back from such keys, as a
//! STRUCT with one field per column text ("name TYPE"). Not in the function list: the sort
//! engine takes this record and binds it directly.
struct DecodeSortKeyFun {
	static ScalarFunction GetFunction();
};

} // namespace vellum
