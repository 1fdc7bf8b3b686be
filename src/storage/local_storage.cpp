#include "vellum/storage/local_storage.hpp"

#include "vellum/transaction/vell_transaction.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

LocalStorage &LocalStorage::Get(VellTransaction &transaction) {
	return transaction.GetLocalStorage();
}

void LocalStorage::DropTable(DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	tables.erase(table);
}

bool LocalStorage::Find(DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	return tables.find(table) != tables.end();
}

void LocalStorage::AddTable(DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	tables.insert(table);
}

} // namespace vellum
