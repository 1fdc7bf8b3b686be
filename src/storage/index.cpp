#include "vellum/storage/index.hpp"

namespace vellum {

Index::Index(std::string name, std::string index_type, IndexConstraintType constraint_type,
             vector<column_t> column_ids_p, IndexStorageInfo storage_info)
    : name(std::move(name)), index_type(std::move(index_type)), constraint_type(constraint_type),
      column_ids(std::move(column_ids_p)), storage_info(std::move(storage_info)) {
	column_id_set.insert(column_ids.begin(), column_ids.end());
}

Index::~Index() = default;

void Index::CommitDrop() {
	// The description holds no stored data yet; the tree frees its buffers here.
}

} // namespace vellum
