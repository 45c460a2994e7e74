#include "base/InParallel.h"

#include <QThread>
#include <atomic>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

void inParallel(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)> &work)
{
    // Small pieces: a core that runs slower, or is busy elsewhere, takes fewer.
    constexpr qsizetype Piece = 64;
    const qsizetype pieces = (count + Piece - 1) / Piece;
    if (pieces <= 0)
        return;
    const qsizetype threads = qMin<qsizetype>(qMax(1, QThread::idealThreadCount()), pieces);
    std::atomic<qsizetype> next{0};
    const auto takePieces = [&] {
        try {
            for (qsizetype piece = next++; piece < pieces; piece = next++)
                work(piece * Piece, qMin(count, (piece + 1) * Piece));
        } catch (...) {
            next = pieces;
            throw;
        }
    };
    std::exception_ptr failure;
    {
        // A future of std::async waits for its thread when it goes.
        std::vector<std::future<void>> others;
        others.reserve(size_t(threads - 1));
        try {
            for (qsizetype thread = 1; thread < threads; ++thread) {
                try {
                    others.push_back(std::async(std::launch::async, takePieces));
                } catch (const std::system_error &) {
                    // No thread to be had: the threads there are do the work.
                    break;
                }
            }
            takePieces();
        } catch (...) {
            next = pieces;
            failure = std::current_exception();
        }
        for (std::future<void> &other : others) {
            try {
                other.get();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
