#include "vellum/storage/table/table_index_list.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

void TableIndexList::AddIndex(unique_ptr<Index> index) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	indexes.push_back(std::move(index));
}

void TableIndexList::RemoveIndex(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (idx_t i = 0; i < indexes.size(); i++) {
		if (indexes[i]->GetIndexName() == name) {
			indexes.erase(indexes.begin() + static_cast<int64_t>(i));
			return;
		}
	}
}

void TableIndexList::CommitDrop(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &index : indexes) {
		if (index->GetIndexName() == name) {
			index->CommitDrop();
			return;
		}
	}
}

bool TableIndexList::NameIsUnique(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &index : indexes) {
		if (index->GetConstraintType() == IndexConstraintType::NONE) {
			continue;
		}
		if (index->GetIndexName() == name) {
			return false;
		}
	}
	return true;
}

bool TableIndexList::Empty() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	return indexes.empty();
}

idx_t TableIndexList::Count() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	return indexes.size();
}

void TableIndexList::Scan(const std::function<bool(Index &index)> &callback) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &index : indexes) {
		if (callback(*index)) {
			return;
		}
	}
}

} // namespace vellum
