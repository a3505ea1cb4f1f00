package com.vevadezuvozez.mosaro.desktop;

import java.util.concurrent.BlockingQueue;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;
import javax.swing.SwingUtilities;

/**
 * The one thread that talks to the core. The core's GL context, its model and its callbacks all live on
 * the thread that first started the renderer, so every native call of the window goes through here:
 * queued tasks run in order, and between them the frame pump draws when a frame is due.
 */
final class CoreThread {
    /** Draws a frame when one is due; answers how long the thread may wait before it asks again. */
    interface Pump {
        /** Nanoseconds until the next frame is due, or {@link Long#MAX_VALUE} to wait for the next task. */
        long step();
    }

    private final BlockingQueue<Runnable> tasks = new LinkedBlockingQueue<>();
    private final Thread thread;
    private volatile Pump pump;
    private volatile boolean stopped;

    CoreThread() {
        thread = new Thread(this::loop, "mosaro-renderer");
        thread.setDaemon(true);
        thread.start();
    }

    boolean isCurrent() {
        return Thread.currentThread() == thread;
    }

    void setPump(Pump p) {
        pump = p;
        post(() -> {});  // wake the loop so that it asks the new pump
    }

    /** Runs the task on the core thread, after the ones already queued. */
    void post(Runnable task) {
        if (!stopped) tasks.add(task);
    }

    /** Runs the call on the core thread and waits for its result (runs it at once when already there). */
    <T> T call(Callable<T> call) {
        if (isCurrent()) {
            try {
                return call.call();
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }
        CompletableFuture<T> result = new CompletableFuture<>();
        post(() -> {
            try {
                result.complete(call.call());
            } catch (Throwable t) {
                result.completeExceptionally(t);
            }
        });
        try {
            return result.get(30, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException(e);
        } catch (ExecutionException | java.util.concurrent.TimeoutException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Runs the call on the core thread, then hands its result to the Swing thread. */
    <T> void callThen(Callable<T> call, Consumer<T> onSwing) {
        post(() -> {
            T value;
            try {
                value = call.call();
            } catch (Exception e) {
                e.printStackTrace();
                return;
            }
            SwingUtilities.invokeLater(() -> onSwing.accept(value));
        });
    }

    /** Stops after the queued tasks; nothing posted later runs. */
    void stop() {
        post(() -> stopped = true);
    }

    void join(long millis) throws InterruptedException {
        thread.join(millis);
    }

    private void loop() {
        while (!stopped) {
            long wait;
            try {
                Pump p = pump;
                wait = p == null ? Long.MAX_VALUE : p.step();
            } catch (Throwable t) {
                t.printStackTrace();
                wait = Long.MAX_VALUE;
            }
            Runnable task;
            try {
                task = wait == Long.MAX_VALUE ? tasks.take()
                                              : wait <= 0 ? tasks.poll() : tasks.poll(wait, TimeUnit.NANOSECONDS);
            } catch (InterruptedException e) {
                return;
            }
            // Input arrives in bursts: run everything queued before the next frame.
            while (task != null) {
                try {
                    task.run();
                } catch (Throwable t) {
                    t.printStackTrace();
                }
                if (stopped) return;
                task = tasks.poll();
            }
        }
    }
}
