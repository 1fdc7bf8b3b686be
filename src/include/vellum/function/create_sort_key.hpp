#pragma once

#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class DataChunk;
class Vector;

//! The ordering of one key column: its direction and where its NULLs go. Only DESCENDING
//! inverts the key bytes and only NULLS_LAST changes the marker bytes; every other value
//! encodes like ASCENDING and NULLS_FIRST.
struct OrderModifiers {
	OrderModifiers(OrderType direction, OrderByNullType null_placement)
	    : direction(direction), null_placement(null_placement) {}

	OrderType direction;
	OrderByNullType null_placement;

	bool operator==(const OrderModifiers &other) const {
		return direction == other.direction && null_placement == other.null_placement;
	}
	bool operator!=(const OrderModifiers &other) const { return !(*this == other); }

	//! Reads a specifier text such as "ASC NULLS LAST" or "desc_nulls_first": case does not
	//! matter and underscores count as blanks; it must start with "asc" or "desc" and end with
	//! "nulls first" or "nulls last". Throws BinderException naming the missing part.
	static OrderModifiers Parse(const std::string &text);
};

//! A read cursor over one binary sort key. Several key columns decoded from one key share a
//! cursor, so `position` runs on from column to column. The decoder trusts the key: it was
//! built by the encoder under the same types and modifiers.
struct DecodeSortKeyData {
	DecodeSortKeyData() : data(nullptr), size(0), position(0) {}
	//! Requires: the key's bytes outlive the cursor (for a key of at most 12 bytes, the
	//! `string_t` itself).
	explicit DecodeSortKeyData(const string_t &key)
	    : data(const_data_ptr_cast(key.GetData())), size(key.GetSize()), position(0) {}
	DecodeSortKeyData(const_data_ptr_t data, idx_t size) : data(data), size(size), position(0) {}

	const_data_ptr_t data;
	idx_t size;
	idx_t position;
};

//! Binary sort keys: one byte string per row whose unsigned byte order (a proper prefix sorts
//! first) is the order of the rows under each key column's direction and NULL placement, and
//! which are equal exactly when the rows hold equal values (all NULLs equal, both zeros equal,
//! all NaNs equal, intervals compared field by field). Text is compared byte by byte, so any
//! collation must already be applied to the encoded values.
//!
//! A key is the concatenation of one encoding per key column: a marker byte (NULL or valid)
//! and the payload. Nested values take their markers from derived modifiers (the same
//! direction; NULLS_LAST when ascending, else NULLS_FIRST). DESCENDING inverts every payload
//! byte of its column, marker bytes never.
//!
//! The result vector is a flat BLOB vector (one key string per row, allocated in its string
//! heap) or a flat BIGINT vector (the key bytes read as a big-endian number). BIGINT is only
//! correct when every key column is fixed-width and one plus the widths sum to at most 8;
//! the caller guarantees it. Stateless: calls on different result vectors may run on
//! different threads.
struct CreateSortKeyHelpers {
	//! The key of rows 0 to count-1 of one input column. Throws InternalException
	//! "Unsupported key type for CreateSortKey" for a result that is neither BLOB nor BIGINT,
	//! NotImplementedException for an unsupported physical type.
	static void CreateSortKey(Vector &input, idx_t input_count, OrderModifiers modifiers, Vector &result);
	//! The key over column i of the chunk with modifiers[i], for each entry of the list and the
	//! chunk's row count. Requires: the chunk has at least as many columns as the list entries.
	static void CreateSortKey(DataChunk &input, const vector<OrderModifiers> &modifiers, Vector &result);
	//! CreateSortKey for one column, then every result row whose input row is NULL is marked
	//! NULL (its key bytes are still written).
	static void CreateSortKeyWithValidity(Vector &input, Vector &result, const OrderModifiers &modifiers, idx_t count);

	//! Decodes one key column of the key into row result_index of the flat result vector.
	static void DecodeSortKey(string_t sort_key, Vector &result, idx_t result_index, OrderModifiers modifiers);
	//! Decodes column c of the key into row result_index of chunk column c with modifiers[c],
	//! for every column of the chunk, reading the key from start to end.
	static void DecodeSortKey(string_t sort_key, DataChunk &result, idx_t result_index,
	                          const vector<OrderModifiers> &modifiers);
	//! Decodes one key column from each of count cursors into rows result_offset to
	//! result_offset+count-1 of the flat result vector; each cursor advances past the column.
	static void DecodeSortKeys(DecodeSortKeyData *keys, idx_t count, Vector &result, idx_t result_offset,
	                           OrderModifiers modifiers);
};

} // namespace vellum
