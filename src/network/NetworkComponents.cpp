/*
 * Defines the registration function through a macro; a further component type of the client joins
 * its argument list.
 */
#include "network/NetworkComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"

YUT_COMPONENT_LIBRARY(Kestrane::Network::RegisterNetworkComponents, Kestrane::Network::SocketManager,
                      Kestrane::Network::SessionManager);
