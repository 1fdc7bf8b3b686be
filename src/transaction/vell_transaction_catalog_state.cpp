#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/transaction/vell_transaction.hpp"
#include "vellum/common/helper.hpp"

// What catalog operations record in a native transaction besides its undo
// buffer: the transaction-local rows of its tables and the latest use of
// each sequence.

namespace vellum {

LocalStorage &VellTransaction::GetLocalStorage() {
	std::lock_guard<std::mutex> guard(local_storage_lock);
	if (!local_storage) {
		local_storage = make_shared_ptr<LocalStorage>(context, *this);
	}
	return *local_storage;
}

void VellTransaction::PushSequenceUsage(SequenceCatalogEntry &sequence, const SequenceData &data) {
	std::lock_guard<std::mutex> guard(sequence_lock);
	auto &usage = sequence_usage[sequence];
	usage.usage_count = data.usage_count;
	usage.counter = data.counter;
}

optional_ptr<const SequenceValue> VellTransaction::GetSequenceUsage(SequenceCatalogEntry &sequence) {
	std::lock_guard<std::mutex> guard(sequence_lock);
	auto entry = sequence_usage.find(sequence);
	if (entry == sequence_usage.end()) {
		return nullptr;
	}
	return &entry->second;
}

} // namespace vellum
