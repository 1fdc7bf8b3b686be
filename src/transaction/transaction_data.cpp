#include "vellum/transaction/transaction_data.hpp"

#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

TransactionData::TransactionData(VellTransaction &transaction_p)
    : transaction(&transaction_p), transaction_id(transaction_p.transaction_id),
      start_time(transaction_p.start_time) {
}

TransactionData::TransactionData(transaction_t transaction_id_p, transaction_t start_time_p)
    : transaction(nullptr), transaction_id(transaction_id_p), start_time(start_time_p) {
}

} // namespace vellum
