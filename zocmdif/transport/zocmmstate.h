#pragma once

#include <cstdint>

/// What a link is doing. From `ZOCOMM_READY` upward its device is open.
enum eZoCommState : std::int32_t {
    ZOCOMM_IDLE = 0,  ///< Closed. A simulated link also rests here.
    ZOCOMM_OPENING = 1,
    ZOCOMM_CLOSING = 2,
    ZOCOMM_READY = 3,
    ZOCOMM_READING = 5,
    ZOCOMM_CONT_STARTING = 6,
    ZOCOMM_READY_CONT = 7,   ///< The continuous worker reads the device.
    ZOCOMM_READY_ASYNC = 8,  ///< The command, restart or wait-for-connection worker owns the device.
    ZOCOMM_CONT_STOPPING = 9,
    ZOCOMM_ASYNC_STOPPING = 10,
};

/// What a link is asked to do.
enum eZoCommEvent : std::int32_t {
    ZOCOMM_EV_OPEN = 0,
    ZOCOMM_EV_CLOSE = 1,
    ZOCOMM_EV_WRITE = 2,
    ZOCOMM_EV_READ = 3,
    ZOCOMM_EV_READ_PNO = 4,
    ZOCOMM_EV_START_CONT = 5,
    ZOCOMM_EV_CMD_ASYNC = 6,
    ZOCOMM_EV_START_PNO = 7,
    ZOCOMM_EV_RESTART = 8,
    ZOCOMM_EV_WAIT_CNX = 9,
    ZOCOMM_EV_STOP_CONT = 10,
    ZOCOMM_EV_STOP_ASYNC = 11,
    ZOCOMM_EV_READ_EXACT = 12,
};
