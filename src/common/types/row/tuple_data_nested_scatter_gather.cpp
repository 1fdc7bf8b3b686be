// Least forms of the scatter and gather routines of STRUCT, LIST, MAP and ARRAY columns, of the
// values nested inside lists and arrays, and of their heap sizes: the collection selects them by
// type, and each raises NotImplementedException when it is called. The nested row formats come
// with the routines that replace these.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNestedNotImplemented(const char *what) {
	throw NotImplementedException("%s is not implemented yet", what);
}

} // namespace

void TupleDataStructScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering STRUCT columns into tuple data rows");
}

void TupleDataListScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering LIST columns into tuple data rows");
}

void TupleDataArrayScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering ARRAY columns into tuple data rows");
}

template <class T>
void TupleDataTemplatedWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering list elements into tuple data rows");
}

void TupleDataStructWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering STRUCT list elements into tuple data rows");
}

template <class COLLECTION_VECTOR>
void TupleDataCollectionWithinCollectionScatter(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS) {
	ThrowNestedNotImplemented("Scattering nested list elements into tuple data rows");
}

void TupleDataStructGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering STRUCT columns out of tuple data rows");
}

void TupleDataListGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering LIST columns out of tuple data rows");
}

template <class T>
void TupleDataTemplatedWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering list elements out of tuple data rows");
}

void TupleDataStructWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering STRUCT list elements out of tuple data rows");
}

void TupleDataCollectionWithinCollectionGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering nested list elements out of tuple data rows");
}

void TupleDataCastToArrayListGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering ARRAY columns out of tuple data rows");
}

void TupleDataCastToArrayStructGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	ThrowNestedNotImplemented("Gathering STRUCT columns with ARRAY fields out of tuple data rows");
}

void TupleDataCollection::WithinCollectionComputeHeapSizes(Vector &, const Vector &, TupleDataVectorFormat &,
                                                           const SelectionVector &, const idx_t,
                                                           const UnifiedVectorFormat &) {
	ThrowNestedNotImplemented("Sizing the heap data of list elements in tuple data rows");
}

#define VELLUM_INSTANTIATE_WITHIN_COLLECTION(T)                                                                        \
	template void TupleDataTemplatedWithinCollectionScatter<T>(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);                   \
	template void TupleDataTemplatedWithinCollectionGather<T>(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);

VELLUM_INSTANTIATE_WITHIN_COLLECTION(bool)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(uint8_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(int8_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(uint16_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(int16_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(uint32_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(int32_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(uint64_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(int64_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(float)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(double)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(interval_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(string_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(uhugeint_t)
VELLUM_INSTANTIATE_WITHIN_COLLECTION(hugeint_t)

#undef VELLUM_INSTANTIATE_WITHIN_COLLECTION

template void TupleDataCollectionWithinCollectionScatter<ListVector>(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);
template void TupleDataCollectionWithinCollectionScatter<ArrayVector>(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);

} // namespace vellum
