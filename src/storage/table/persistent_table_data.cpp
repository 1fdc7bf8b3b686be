#include "vellum/storage/table/persistent_table_data.hpp"

namespace vellum {

PersistentTableData::PersistentTableData(idx_t) {
}

PersistentTableData::~PersistentTableData() = default;

} // namespace vellum
