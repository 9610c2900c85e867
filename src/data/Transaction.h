#pragma once

#include "data/Connection.h"

namespace r10::data {

// What a transaction runs on: a connection, or the demo generator's raw database.
template <class Session>
concept TransactionSession = requires(Session &s)
{
    s.StartTransaction();
    s.Commit();
    s.Rollback();
};

// One batch of writes that leaves nothing behind unless committed. A batch neither committed
// nor rolled back is rolled back when the guard goes, quietly: the error that ended the batch
// is the one to report, not a failing rollback after it.
template <TransactionSession Session> class BasicTransaction
{
public:
    explicit BasicTransaction(Session &session) : m_session(session) { m_session.StartTransaction(); }
    ~BasicTransaction()
    {
        if (m_open) {
            try {
                m_session.Rollback();
            } catch (...) {
                // The error that brought us here is the one to report.
            }
        }
    }
    BasicTransaction(const BasicTransaction &) = delete;
    BasicTransaction &operator=(const BasicTransaction &) = delete;

    // On a failure the batch stays open, and the guard rolls it back.
    void Commit()
    {
        m_session.Commit();
        m_open = false;
    }
    // Ends the batch discarding its writes; a failure here is reported, as it is the only one.
    void Rollback()
    {
        m_open = false;
        m_session.Rollback();
    }

private:
    Session &m_session;
    bool m_open = true;
};

using Transaction = BasicTransaction<Connection>;

} // namespace r10::data
