#include "vellum/storage/table/append_state.hpp"

#include "vellum/storage/compression/compression_function.hpp"
#include "vellum/storage/storage_lock.hpp"

namespace vellum {

ColumnAppendState::ColumnAppendState() = default;
ColumnAppendState::~ColumnAppendState() = default;
ColumnAppendState::ColumnAppendState(ColumnAppendState &&other) noexcept = default;
ColumnAppendState &ColumnAppendState::operator=(ColumnAppendState &&other) noexcept = default;

TableAppendState::TableAppendState()
    : row_group_state(*this), transaction(0, 0), scratch_vector(LogicalType(LogicalTypeId::UBIGINT)) {
}

TableAppendState::~TableAppendState() = default;

} // namespace vellum
