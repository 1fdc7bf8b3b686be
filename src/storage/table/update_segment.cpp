#include "vellum/storage/table/update_segment.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNoUpdates() {
	throw NotImplementedException("Updates of stored columns are not supported yet");
}

} // namespace

UpdateSegment::UpdateSegment(ColumnData &column_data) : column_data(column_data) {
	ThrowNoUpdates();
}

UpdateSegment::~UpdateSegment() = default;

unique_ptr<BaseStatistics> UpdateSegment::GetStatistics() {
	ThrowNoUpdates();
}

bool UpdateSegment::HasUncommittedUpdates(idx_t) {
	ThrowNoUpdates();
}

void UpdateSegment::FetchUpdates(TransactionData, idx_t, Vector &) {
	ThrowNoUpdates();
}

void UpdateSegment::FetchCommitted(idx_t, Vector &) {
	ThrowNoUpdates();
}

void UpdateSegment::FetchCommittedRange(idx_t, idx_t, Vector &) {
	ThrowNoUpdates();
}

void UpdateSegment::FetchRow(TransactionData, idx_t, Vector &, idx_t) {
	ThrowNoUpdates();
}

} // namespace vellum
