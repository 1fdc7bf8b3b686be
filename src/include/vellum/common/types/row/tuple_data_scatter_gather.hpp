#pragma once

#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

// The per-column routines that move values between vectors and tuple data rows, and the
// records that carry them. A collection picks one scatter and one gather record per column
// when it is built; the routines are free functions (no virtual calls), templated per value
// type and specialised per selection form inside.

namespace vellum {

class LogicalType;
class TupleDataLayout;
class Vector;
struct SelectionVector;
struct TupleDataVectorFormat;
struct UnifiedVectorFormat;
struct TupleDataScatterFunction;
struct TupleDataGatherFunction;

//! Writes one column of count appended rows: appended row i takes the source entry at
//! append_sel(i), read through the source format's selection, and goes to row_locations[i];
//! heap data goes to heap_locations[i], which advances. list_data is the enclosing list's
//! view for values nested in a list.
typedef void (*tuple_data_scatter_function_t)(const Vector &source, const TupleDataVectorFormat &source_format,
                                              const SelectionVector &append_sel, const idx_t append_count,
                                              const TupleDataLayout &layout, const Vector &row_locations,
                                              Vector &heap_locations, const idx_t col_idx,
                                              const UnifiedVectorFormat &list_data,
                                              const vector<TupleDataScatterFunction> &child_functions);

//! Reads one column: the i-th value comes from the row at row_locations[scan_sel(i)] and goes
//! to position target_sel(i) of the flat target. The cached cast vector is used by the ARRAY
//! gathers only.
typedef void (*tuple_data_gather_function_t)(const TupleDataLayout &layout, Vector &row_locations, const idx_t col_idx,
                                             const SelectionVector &scan_sel, const idx_t scan_count, Vector &target,
                                             const SelectionVector &target_sel, optional_ptr<Vector> cached_cast_vector,
                                             const vector<TupleDataGatherFunction> &child_functions);

//! A scatter routine and the records of a nested type's children.
struct TupleDataScatterFunction {
	tuple_data_scatter_function_t function;
	vector<TupleDataScatterFunction> child_functions;
};

//! A gather routine and the records of a nested type's children.
struct TupleDataGatherFunction {
	tuple_data_gather_function_t function;
	vector<TupleDataGatherFunction> child_functions;
};

#define VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS                                                                            \
	const Vector &source, const TupleDataVectorFormat &source_format, const SelectionVector &append_sel,               \
	    const idx_t append_count, const TupleDataLayout &layout, const Vector &row_locations, Vector &heap_locations,  \
	    const idx_t col_idx, const UnifiedVectorFormat &list_data,                                                     \
	    const vector<TupleDataScatterFunction> &child_functions

#define VELLUM_TUPLE_DATA_GATHER_ARGUMENTS                                                                             \
	const TupleDataLayout &layout, Vector &row_locations, const idx_t col_idx, const SelectionVector &scan_sel,        \
	    const idx_t scan_count, Vector &target, const SelectionVector &target_sel,                                     \
	    optional_ptr<Vector> cached_cast_vector, const vector<TupleDataGatherFunction> &child_functions

// Columns whose value lives in the row: one instance per value type (bool, the integers of 8
// to 128 bits, float, double, interval_t, string_t), instantiated in the unit that defines
// them.
template <class T>
void TupleDataTemplatedScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
template <class T>
void TupleDataTemplatedGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);

// STRUCT, LIST and ARRAY columns and the values nested inside lists and arrays. Not built
// yet: each raises NotImplementedException when called.
void TupleDataStructScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
void TupleDataListScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
void TupleDataArrayScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
template <class T>
void TupleDataTemplatedWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
void TupleDataStructWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
template <class COLLECTION_VECTOR>
void TupleDataCollectionWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);

void TupleDataStructGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
void TupleDataListGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
template <class T>
void TupleDataTemplatedWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
void TupleDataStructWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
void TupleDataCollectionWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
void TupleDataCastToArrayListGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);
void TupleDataCastToArrayStructGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);

//! Shifts the heap pointer word of sort-key rows of a variable shape (NO_PAYLOAD_VARIABLE_32 or
//! PAYLOAD_VARIABLE_32) by each row's heap move, for rows offset to offset + count - 1.
template <SortKeyType SORT_KEY_TYPE>
void SortKeyRecomputeHeapPointers(Vector &old_heap_ptrs, const SelectionVector &old_heap_sel,
                                  const data_ptr_t row_locations[], Vector &new_heap_ptrs, const idx_t offset,
                                  const idx_t count);

//! The gather record of a type inside (within_collection) or outside a list; internal to the
//! collection and the row matcher.
TupleDataGatherFunction TupleDataGetGatherFunctionInternal(const LogicalType &type, bool within_collection);

} // namespace vellum
