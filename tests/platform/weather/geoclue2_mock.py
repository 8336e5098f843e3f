'''GeoClue2 for the location tests: the manager, a client per caller and
the client's location, with as much of each as Qt Positioning's geoclue2
backend uses.

Parameters (JSON):
  answer: "locate" (default): Start succeeds and the position follows a
          moment later, as the real service sends it once it has one;
          "deny": Start fails the way the service fails when the desktop's
          agent refuses the program;
          "silent": Start succeeds and no position ever comes.
  latitude, longitude: the position handed out.
'''

import time

import dbus
from dbusmock import mockobject
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.GeoClue2'
MAIN_OBJ = '/org/freedesktop/GeoClue2/Manager'
MAIN_IFACE = 'org.freedesktop.GeoClue2.Manager'
SYSTEM_BUS = True

CLIENT_IFACE = 'org.freedesktop.GeoClue2.Client'
LOCATION_IFACE = 'org.freedesktop.GeoClue2.Location'
ACCURACY_EXACT = 8
# What the service reports for an unknown altitude, speed and heading.
UNKNOWN_ALTITUDE = -1.7976931348623157e308
UNKNOWN = -1.0


def load(mock, parameters):
    answer = parameters.get('answer', 'locate')
    latitude = float(parameters.get('latitude', 48.137))
    longitude = float(parameters.get('longitude', 11.575))
    clients = []

    mock.AddProperties(MAIN_IFACE, {
        'InUse': dbus.Boolean(False),
        'AvailableAccuracyLevel': dbus.UInt32(ACCURACY_EXACT),
    })

    def deliver(client, path):
        location = path + '/Location/0'
        if location not in mockobject.objects:
            client.AddObject(location, LOCATION_IFACE, {
                'Latitude': dbus.Double(latitude),
                'Longitude': dbus.Double(longitude),
                'Accuracy': dbus.Double(3000.0),
                'Altitude': dbus.Double(UNKNOWN_ALTITUDE),
                'Speed': dbus.Double(UNKNOWN),
                'Heading': dbus.Double(UNKNOWN),
                'Description': dbus.String(''),
                'Timestamp': dbus.Struct((dbus.UInt64(int(time.time())), dbus.UInt64(0)), signature='tt'),
            }, [])
        old = client.Get(CLIENT_IFACE, 'Location')
        client.Set(CLIENT_IFACE, 'Location', dbus.ObjectPath(location))
        client.EmitSignal(CLIENT_IFACE, 'LocationUpdated', 'oo', [old, dbus.ObjectPath(location)])
        return False  # once

    def start(client):
        if answer == 'deny':
            raise dbus.exceptions.DBusException("'com.dovrel.app' disallowed, no agent for UID",
                                                name='org.freedesktop.DBus.Error.AccessDenied')
        client.Set(CLIENT_IFACE, 'Active', dbus.Boolean(True))
        if answer == 'locate':
            path = client.__dbus_object_path__
            GLib.timeout_add(100, deliver, client, path)

    def stop(client):
        client.Set(CLIENT_IFACE, 'Active', dbus.Boolean(False))

    def get_client(manager):
        path = '/org/freedesktop/GeoClue2/Client/%d' % (len(clients) + 1)
        clients.append(path)
        manager.AddObject(path, CLIENT_IFACE, {
            'Location': dbus.ObjectPath('/'),
            'DistanceThreshold': dbus.UInt32(0),
            'TimeThreshold': dbus.UInt32(0),
            'DesktopId': dbus.String(''),
            'RequestedAccuracyLevel': dbus.UInt32(0),
            'Active': dbus.Boolean(False),
        }, [
            ('Start', '', '', start),
            ('Stop', '', '', stop),
        ])
        return dbus.ObjectPath(path)

    def delete_client(manager, path):
        if path in clients:
            manager.RemoveObject(path)

    mock.AddMethod(MAIN_IFACE, 'GetClient', '', 'o', get_client)
    mock.AddMethod(MAIN_IFACE, 'CreateClient', '', 'o', get_client)
    mock.AddMethod(MAIN_IFACE, 'DeleteClient', 'o', '', delete_client)
    mock.AddMethod(MAIN_IFACE, 'AddAgent', 's', '', lambda manager, name: None)
